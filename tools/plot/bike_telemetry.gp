# Plots build/bike_telemetry.csv (written by bike_tests' TelemetryTest) into
# docs/bike_telemetry.png: gnuplot -c tools/plot/bike_telemetry.gp [csv] [png]
csv = ARGC > 0 ? ARG1 : "build/bike_telemetry.csv"
png = ARGC > 1 ? ARG2 : "docs/bike_telemetry.png"
set terminal pngcairo size 1400,1000 font "DejaVu Sans,10"
set output png
set datafile separator ","
set key outside right
set grid
set multiplot layout 4,1 title "Bike telemetry: launch (0-6 s), braking slide with the bars turned (6-8.5 s), kicker jump (~9.8-11.5 s)"
set xrange [0:14]
set ylabel "km/h, gear x 20"
plot csv using 1:4 with lines lw 2 title "speed", csv using 1:($6*20) with steps title "gear x 20", csv using 1:($14*100) with lines dt 2 title "throttle x 100"
set ylabel "rpm"
plot csv using 1:5 with lines title "engine rpm"
set ylabel "slip"
set yrange [-0.3:3]
plot csv using 1:9 with lines title "rear forward slip (clipped)", csv using 1:10 with lines lw 2 title "rear sideways slip", csv using 1:11 with lines title "front sideways slip"
set yrange [*:*]
set ylabel "deg, m"
set xlabel "s"
plot csv using 1:7 with lines title "pitch (nose up +)", csv using 1:8 with lines title "roll", csv using 1:3 with lines title "height of the axles, m", csv using 1:(($12+$13)*2) with steps title "wheels in the air"
unset multiplot
