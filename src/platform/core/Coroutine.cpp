/*
 * Turns each co_await into a wait stored in the promise, and resumes the coroutine once the clock
 * or condition says that wait has ended. Start takes the frame out of its Coroutine, gives it an
 * id and runs it to its first wait; after that the two phase functions test the waits and resume.
 * Stopping sets a flag, and Sweep destroys the frames later, so a coroutine can stop itself or its
 * siblings while running. Delayed calls share the clock and the owner check but sit in a list of
 * their own.
 */
#include "platform/core/Coroutine.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace moto {

namespace {

// A one-frame float error in a deadline would make a 1 s wait last 61 frames
// at 60 fps; the clocks are doubles summed from float steps.
constexpr double kDeadlineSlack = 1e-6;

// Coroutines end with their object: destroyed, being destroyed or inactive.
bool OwnerMayRun(const Ref<Behaviour>& owner) {
  // The component's enabled flag plays no part here, so coroutines and delayed calls of a disabled
  // component go on.
  const Behaviour* b = owner.get();
  if (!b || b->destroyPending()) return false;
  const GameObject& go = b->gameObject();
  return !go.destroyPending() && go.activeInHierarchy();
}

}  // namespace

// --- awaitables -------------------------------------------------------------

namespace {
CoroutineWait MakeWait(const CoroutineScheduler& s, CoroutineWait::Kind kind) {
  CoroutineWait w;
  w.kind = kind;
  // A wait that is already over still costs a frame: WaitForSeconds{0} awaited in frame 10 resumes
  // in frame 11 at the earliest.
  w.notBeforeFrame = s.clock().frame + 1;
  return w;
}
}  // namespace

Coroutine::Suspend Coroutine::promise_type::await_transform(WaitForSeconds w) {
  wait = MakeWait(*scheduler, CoroutineWait::Kind::GameTime);
  // Counts from the time the clock holds for this frame, not from the moment of the co_await, so
  // waits begun in one frame with equal lengths end together.
  wait.until = scheduler->clock().gameTime + w.seconds;
  return {};
}

Coroutine::Suspend Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = MakeWait(*scheduler, CoroutineWait::Kind::RealTime);
  wait.until = scheduler->clock().realTime + w.seconds;
  return {};
}

Coroutine::Suspend Coroutine::promise_type::await_transform(NextFrame) {
  wait = MakeWait(*scheduler, CoroutineWait::Kind::Frame);
  return {};
}

Coroutine::Suspend Coroutine::promise_type::await_transform(EndOfFrame) {
  // Awaited inside the end-of-frame phase, the next-frame limit from MakeWait stands, so a loop
  // over EndOfFrame runs once per frame.
  wait = MakeWait(*scheduler, CoroutineWait::Kind::EndOfFrame);
  // Awaited before this frame's end: resume in this very frame's last phase.
  if (!scheduler->clock().inEndOfFrame) wait.notBeforeFrame = scheduler->clock().frame;
  return {};
}

Coroutine::Suspend Coroutine::promise_type::await_transform(WaitUntil w) {
  wait = MakeWait(*scheduler, CoroutineWait::Kind::Until);
  wait.condition = std::move(w.condition);
  return {};
}

Coroutine::Suspend Coroutine::promise_type::await_transform(WaitWhile w) {
  wait = MakeWait(*scheduler, CoroutineWait::Kind::While);
  wait.condition = std::move(w.condition);
  return {};
}

Coroutine::Suspend Coroutine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
  // A ready Suspend does not suspend at all: with no operation, or a finished one, the coroutine
  // carries on in the same frame.
  if (!op || op->isDone) return {true};
  wait = MakeWait(*scheduler, CoroutineWait::Kind::Operation);
  wait.operation = std::move(op);
  return {};
}

Coroutine::Suspend Coroutine::promise_type::await_transform(Coroutine child) {
  // The child runs for the same owner, starting at once.
  CoroutineHandle h = scheduler->StartChildOf(id, std::move(child));
  // A child that ended before its first wait, or could not start (id 0, which no record has),
  // counts as not running, so the parent goes straight on.
  return await_transform(h);
}

Coroutine::Suspend Coroutine::promise_type::await_transform(CoroutineHandle child) {
  if (!scheduler->IsRunning(child)) return {true};
  wait = MakeWait(*scheduler, CoroutineWait::Kind::Child);
  wait.child = child.id;
  return {};
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
  // Without this test a self-assignment would destroy the frame it is meant to keep.
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (handle_) handle_.destroy();
}

// --- scheduler --------------------------------------------------------------

CoroutineScheduler::~CoroutineScheduler() {
  for (Record& r : records_)
    if (r.handle) r.handle.destroy();
}

CoroutineHandle CoroutineScheduler::Start(Behaviour& owner, Coroutine routine) {
  // From here the record owns the frame; the emptied Coroutine no longer destroys it. An empty
  // routine gives the handle 0.
  Coroutine::Handle h = routine.Release();
  if (!h) return {};
  const std::uint64_t id = nextId_++;
  // initial_suspend has held the body back, so both fields are set before its first co_await reads
  // them.
  h.promise().scheduler = this;
  h.promise().id = id;
  records_.push_back(Record{id, Ref<Behaviour>(owner), h, false, false});
  Resume(records_.size() - 1);
  return {id};
}

CoroutineHandle CoroutineScheduler::StartChildOf(std::uint64_t parentId, Coroutine routine) {
  const Record* parent = FindRecord(parentId);
  Behaviour* owner = parent ? parent->owner.get() : nullptr;
  // Just the owner is carried on to Start, since pushing the child's record can move the parent's.
  if (!owner) return {};
  return Start(*owner, std::move(routine));
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
  if (Record* r = FindRecord(handle.id)) r->cancelled = true;
}

void CoroutineScheduler::StopAll(const Behaviour* owner) {
  // Records whose owner no longer exists are stopped along the way.
  for (Record& r : records_)
    if (r.owner.get() == owner || !r.owner) r.cancelled = true;
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
  const Record* r = FindRecord(handle.id);
  return r && !r->cancelled && !r->handle.done();
}

std::size_t CoroutineScheduler::runningCount() const {
  return static_cast<std::size_t>(std::count_if(
      records_.begin(), records_.end(), [](const Record& r) { return !r.cancelled && !r.handle.done(); }));
}

void CoroutineScheduler::AddInvoke(Behaviour& owner, std::function<void()> operation, float delay) {
  delayed_.push_back(
      DelayedCall{Ref<Behaviour>(owner), clock_.gameTime + delay, nextInvokeOrder_++, std::move(operation)});
}

void CoroutineScheduler::CancelInvokes(const Behaviour* owner) {
  std::erase_if(delayed_, [owner](const DelayedCall& c) { return c.owner.get() == owner; });
}

bool CoroutineScheduler::HasInvokes(const Behaviour* owner) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [owner](const DelayedCall& c) { return c.owner.get() == owner; });
}

void CoroutineScheduler::RunFramePhase() {
  // Delayed calls first, earliest first; calls added meanwhile wait a frame.
  std::vector<DelayedCall> due;
  std::erase_if(delayed_, [&](DelayedCall& c) {
    if (!c.owner) return true;
    if (c.due > clock_.gameTime + kDeadlineSlack) return false;
    due.push_back(std::move(c));
    return true;
  });
  // Calls due at the same time run in the order they were added: orders 7 and 9, both due at 2.0,
  // run 7 first.
  std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // The call has already left delayed_, so one that falls due while its object is inactive is
  // dropped, not postponed.
  for (DelayedCall& c : due)
    if (OwnerMayRun(c.owner)) c.operation();

  // Coroutines started during the loop lie beyond count; Start has already run them to their first
  // wait.
  const std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (!records_[i].cancelled && WaitEnded(records_[i].handle.promise().wait, false)) Resume(i);
  Sweep();
}

void CoroutineScheduler::RunEndOfFramePhase() {
  const std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (!records_[i].cancelled && WaitEnded(records_[i].handle.promise().wait, true)) Resume(i);
  Sweep();
}

bool CoroutineScheduler::WaitEnded(const CoroutineWait& w, bool endOfFramePhase) const {
  using K = CoroutineWait::Kind;
  if ((w.kind == K::EndOfFrame) != endOfFramePhase) return false;
  // Tested before the switch, so a predicate is not called in the frame in which it was awaited.
  if (clock_.frame < w.notBeforeFrame) return false;
  switch (w.kind) {
    case K::None:
    case K::Frame:
    case K::EndOfFrame:
      return true;
    case K::GameTime:
      // The slack lets a deadline of 1.0 pass at a game time of 0.9999995.
      return clock_.gameTime + kDeadlineSlack >= w.until;
    case K::RealTime:
      return clock_.realTime + kDeadlineSlack >= w.until;
    case K::Until:
      // Without a predicate this wait lasts until the coroutine is stopped, while WaitWhile ends.
      return w.condition && w.condition();
    case K::While:
      return !w.condition || !w.condition();
    case K::Operation:
      return !w.operation || w.operation->isDone;
    case K::Child:
      // A stopped child counts as ended too, which releases the parent.
      return !IsRunning(CoroutineHandle{w.child});
  }
  return true;
}

void CoroutineScheduler::Resume(std::size_t index) {
  if (records_[index].cancelled || records_[index].handle.done()) return;
  // A wait that ends while the object is inactive ends the coroutine; activating the object later
  // does not bring it back.
  if (!OwnerMayRun(records_[index].owner)) {
    records_[index].cancelled = true;
    return;
  }
  Coroutine::Handle h = records_[index].handle;
  // Keeps Sweep from destroying a frame that is still executing.
  records_[index].running = true;
  h.resume();  // may start children: records_ can grow, so index again below
  records_[index].running = false;
  // final_suspend keeps the finished frame alive, so the stored exception can still be read here.
  if (h.done() && h.promise().exception) {
    try {
      std::rethrow_exception(h.promise().exception);
    } catch (const std::exception& e) {
      Log::Error(std::string("coroutine stopped by an error: ") + e.what());
    } catch (...) {
      Log::Error("coroutine stopped by an unknown error");
    }
  }
  if (h.done()) records_[index].cancelled = true;
}

void CoroutineScheduler::Sweep() {
  std::erase_if(records_, [](Record& r) {
    if (!(r.cancelled || r.handle.done()) || r.running) return false;
    r.handle.destroy();
    return true;
  });
}

CoroutineScheduler::Record* CoroutineScheduler::FindRecord(std::uint64_t id) {
  // The pointer returned holds only until records_ next grows or is swept.
  for (Record& r : records_)
    if (r.id == id) return &r;
  return nullptr;
}

const CoroutineScheduler::Record* CoroutineScheduler::FindRecord(std::uint64_t id) const {
  for (const Record& r : records_)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace moto
