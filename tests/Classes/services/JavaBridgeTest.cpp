/*
 * Exercises the table of host methods and the bridge that calls through it. A method is looked up
 * by class, name and signature together, and a test can put its own function under such a key to
 * see what arguments arrive or to choose the answer. Where no replacement is added, the desktop's
 * own methods run and their effect shows in the host record or in the screen's measurements.
 */
#include "BuildSettings.h"
#include "ServicesFixture.h"
#include "app/GameManager.h"
#include "services/JavaBridge.h"

namespace services_test {
namespace {

using services::HostMethods;
using services::JavaBridge;

using JavaBridgeTest = ServicesTest;

TEST_F(JavaBridgeTest, MethodsAreFoundOnlyByTheirClassNameAndSignature) {
  auto& table = HostMethods::instance();
  EXPECT_NE(table.find(JavaBridge::kHelperClass, "AndroidShareText", JavaBridge::kTwoStrings), nullptr);
  // The name exists, but with two string parameters, so a one-string signature must miss.
  EXPECT_EQ(table.find(JavaBridge::kHelperClass, "AndroidShareText", "(Ljava/lang/String;)V"), nullptr);
  EXPECT_EQ(table.find("org/example/Other", "AndroidShareText", JavaBridge::kTwoStrings), nullptr);
  // Names are compared with their case.
  EXPECT_EQ(table.find(JavaBridge::kHelperClass, "androidShareText", JavaBridge::kTwoStrings), nullptr);
  EXPECT_EQ(table.find(JavaBridge::kHelperClass, "isTablet", JavaBridge::kTwoStrings), nullptr);
  EXPECT_NE(table.find(JavaBridge::kHelperClass, "isTablet", JavaBridge::kBoolean), nullptr);
}

TEST_F(JavaBridgeTest, SharingPassesTheTitleAndTheTextButNotTheImage) {
  std::vector<std::string> passed;
  // The desktop already has a method under this key; the added one takes its place and keeps the
  // arguments. It captures a local by reference, so it may only be called while this test runs.
  HostMethods::instance().add(JavaBridge::kHelperClass, "AndroidShareText", JavaBridge::kTwoStrings,
                              [&passed](const std::vector<std::string>& arguments) {
                                passed = arguments;
                                return engine::Value();
                              });
  GameManager::getInstance()->shareSocial();
  EXPECT_EQ(passed, (std::vector<std::string>{"Share via", settings::kShareText}));
}

TEST_F(JavaBridgeTest, OnTheDesktopSharingReachesTheHost) {
  JavaBridge::shareText("Share via", "a text", "icon/icon.png");
  EXPECT_EQ(host.shares, (std::vector<std::vector<std::string>>{{"Share via", "a text"}}));
}

TEST_F(JavaBridgeTest, AMissingMethodDoesNothing) {
  // With an empty table the bridge finds no method, and its boolean queries fall back to false.
  HostMethods::instance().clear();
  JavaBridge::shareText("Share via", "a text", "icon/icon.png");
  EXPECT_TRUE(host.shares.empty());
  EXPECT_FALSE(JavaBridge::isConnected());
  EXPECT_FALSE(JavaBridge::isTablet());
}

TEST_F(JavaBridgeTest, TheTabletQueryAsksWhetherItIsATablet) {
  auto answer = [](bool value) { return [value](const std::vector<std::string>&) { return engine::Value(value); }; };
  // The two answers differ on purpose: a query that asked for the wrong method would return the
  // other one's value.
  HostMethods::instance().add(JavaBridge::kHelperClass, "isConnected", JavaBridge::kBoolean, answer(true));
  HostMethods::instance().add(JavaBridge::kHelperClass, "isTablet", JavaBridge::kBoolean, answer(false));
  EXPECT_TRUE(JavaBridge::isConnected());
  EXPECT_FALSE(JavaBridge::isTablet());
}

TEST_F(JavaBridgeTest, TheDesktopIsATabletWhenItsShortSideIsWide) {
  struct Screen {
    float width, height, dpi;
    bool tablet;
  };
  // Width alone does not decide. In units of 1/160 inch the short sides are 1080 * 160 / 480 =
  // 360, then 375, 800, 600 and about 931, and the last three count as tablets. The last screen is
  // landscape, so its short side is the height.
  for (auto screen : {Screen{1080, 1920, 480, false}, Screen{750, 1334, 320, false}, Screen{1600, 2560, 320, true},
                      Screen{1200, 1920, 320, true}, Screen{2048, 1536, 264, true}}) {
    engine::Director::instance().setVisibleSize({screen.width, screen.height});
    engine::Director::instance().setDpi(screen.dpi);
    EXPECT_EQ(JavaBridge::isTablet(), screen.tablet) << screen.width << " x " << screen.height << " at " << screen.dpi;
  }
}

}  // namespace
}  // namespace services_test
