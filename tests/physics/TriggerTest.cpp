// Trigger contacts: enter once per entry, on both objects, after the step;
// trigger against trigger; never between two static colliders or within
// one body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/core/Transform.h"

namespace moto::test {
namespace {

struct EnterLog final : Behaviour {
  std::vector<std::string> entered;  // names of the colliders' objects, in order
  void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name()); }
};

class TriggerTest : public PhysicsTest {
 protected:
  GameObject& Finish(const Vec3& at) {
    GameObject& f = engine.CreateObject("Finish");
    f.SetLayer(21);
    f.transform().SetPosition(at);
    BoxCollider& b = f.AddComponent<BoxCollider>();
    b.size = Vec3(1, 4, 4);
    b.isTrigger = true;
    return f;
  }
  // A weightless ball at constant speed along x.
  Rigidbody& Rider(const Vec3& at, float speed, bool triggerBall) {
    Rigidbody& rb = Ball(at, 0.5f);
    rb.gameObject().SetName("Rider");
    rb.useGravity = false;
    rb.drag = 0;
    rb.SetVelocity(Vec3(speed, 0, 0));
    rb.GetComponent<SphereCollider>()->isTrigger = triggerBall;
    return rb;
  }
};

TEST_F(TriggerTest, EnterRunsOncePerEntryOnBothObjects) {
  EnterLog& finish = Finish(Vec3(5, 0, 0)).AddComponent<EnterLog>();
  Rigidbody& rider = Rider(Vec3(0, 0, 0), 5.0f, false);
  EnterLog& riderLog = rider.gameObject().AddComponent<EnterLog>();
  Step(100);  // through and out the far side (x = 10)
  EXPECT_EQ(finish.entered, std::vector<std::string>{"Rider"});
  EXPECT_EQ(riderLog.entered, std::vector<std::string>{"Finish"});
  rider.SetVelocity(Vec3(-5, 0, 0));
  Step(50);  // back through it
  EXPECT_EQ(finish.entered.size(), 2u);
}

TEST_F(TriggerTest, TriggerAgainstTriggerCounts) {
  EnterLog& finish = Finish(Vec3(3, 0, 0)).AddComponent<EnterLog>();
  Rider(Vec3(0, 0, 0), 5.0f, true);
  Step(30);
  EXPECT_EQ(finish.entered, std::vector<std::string>{"Rider"});
}

TEST_F(TriggerTest, NoContactWithoutABody) {
  EnterLog& finish = Finish(Vec3(0, 0, 0)).AddComponent<EnterLog>();
  GameObject& wall = engine.CreateObject("Wall");
  wall.AddComponent<BoxCollider>().size = Vec3(3, 3, 3);  // static, overlapping the trigger
  Step(10);
  EXPECT_TRUE(finish.entered.empty());
}

TEST_F(TriggerTest, ABodysOwnTriggerNeverTouchesItsColliders) {
  GameObject& bike = engine.CreateObject("Bike");
  bike.AddComponent<BoxCollider>().size = Vec3(1, 1, 2);
  GameObject& rider = engine.CreateObject("RiderTrigger", &bike.transform());
  BoxCollider& t = rider.AddComponent<BoxCollider>();
  t.isTrigger = true;
  t.size = Vec3(1, 2, 1);
  EnterLog& log = rider.AddComponent<EnterLog>();
  Rigidbody& rb = bike.AddComponent<Rigidbody>();
  rb.useGravity = false;
  Step(10);
  EXPECT_TRUE(log.entered.empty());
  EXPECT_EQ(t.attachedRigidbody(), &rb);
  // Another body through the rider's trigger: reported on the trigger's
  // object and on its body's.
  EnterLog& bikeLog = bike.AddComponent<EnterLog>();
  Rigidbody& rock = Ball(Vec3(0, 0.8f, -3), 0.2f);  // above the frame, through the trigger
  rock.gameObject().SetName("Rock");
  rock.useGravity = false;
  rock.SetVelocity(Vec3(0, 0, 10));
  Step(20);
  EXPECT_EQ(log.entered, std::vector<std::string>{"Rock"});
  EXPECT_EQ(bikeLog.entered, std::vector<std::string>{"Rock"});
}

TEST_F(TriggerTest, DisabledTriggerStopsReportingAndReportsAgainAfter) {
  GameObject& f = Finish(Vec3(0, 0, 0));
  EnterLog& log = f.AddComponent<EnterLog>();
  Rigidbody& rb = Rider(Vec3(0, 0, 0), 0.0f, false);
  Step(3);
  EXPECT_EQ(log.entered.size(), 1u);
  f.GetComponent<BoxCollider>()->SetEnabled(false);
  Step(3);
  f.GetComponent<BoxCollider>()->SetEnabled(true);
  Step(3);
  EXPECT_EQ(log.entered.size(), 2u);
  engine.Destroy(rb.gameObject());
  Step(3);
  EXPECT_EQ(log.entered.size(), 2u);
}

}  // namespace
}  // namespace moto::test
