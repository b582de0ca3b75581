/*
 * Builds a small demo scene and the application that runs it. DemoApplication starts the scene
 * once launching has finished; from then on DemoLayer moves the ball on each update and answers
 * taps and the back key through listeners. What a tap changes is kept in the button's text and
 * colour, beside a running count in the layer.
 */
#include "app/Demo.h"

#include <fmt/core.h>

#include "app/Host.h"
#include "audio/AudioPlayer.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace engine {

namespace {

// A flat rectangle of its node's colour, with a line of text for the driver's node list.
class ColorBox : public Node {
 public:
  ColorBox(Size size, Color3B color, std::string source) {
    setContentSize(size);
    setColor(color);
    setSource(std::move(source));
  }
  void draw(Renderer& renderer, const Mat4& transform) override {
    Size s = contentSize();
    // The colour is premultiplied by its opacity to suit the premultiplied blend function below;
    // the two must change together.
    Color4B c = premultiplied(displayedColor(), displayedOpacity());
    Vertex quad[4];
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    for (int i = 0; i < 4; ++i) {
      quad[i].position = Vec3(transform * glm::vec4(corners[i], 0, 1));
      quad[i].color = c;
      quad[i].uv = corners[i];
    }
    renderer.drawQuad(nullptr, BlendFunc::alphaPremultiplied(), quad);
  }
  // Gives one key and value without braces, or nothing when there is no text. The text is inserted
  // unescaped, so it must hold no quotes or backslashes; the demo sets just digits.
  std::string describe() const override { return text.empty() ? "" : fmt::format("\"text\": \"{}\"", text); }
  std::string text;
};

class DemoLayer : public Node {
 public:
  DemoLayer() {
    // The layout is worked out once, from the visible size at this moment, so the director must
    // know its size before the layer is made.
    Size screen = Director::instance().visibleSize();
    setContentSize(screen);
    auto background = make<ColorBox>(screen, Color3B{40, 60, 110}, "");
    addChild(background, -1);

    ball_ = make<ColorBox>(Size{80, 80}, Color3B{250, 200, 60}, "demo:ball");
    ball_->setAnchor({0.5f, 0.5f});
    ball_->setPosition(screen.width / 2, screen.height * 0.75f);
    addChild(ball_);

    button_ = make<ColorBox>(Size{240, 240}, Color3B{90, 200, 120}, "demo:button");
    button_->setAnchor({0.5f, 0.5f});
    button_->setPosition(screen.width / 2, screen.height * 0.35f);
    button_->setName("button");
    button_->text = "0";
    addChild(button_);

    listenToTouches();
    listenToKeys();
    scheduleUpdate();
  }

  // The ball crosses the screen and back at a fixed speed per frame.
  void update(float dt) override {
    float width = contentSize().width;
    // The step scales with dt: 240 units a second, or 4 units at dt = 1/60.
    float x = ball_->position().x + direction_ * 240 * dt;
    // 40 is half the ball's width, so it turns when its edge reaches a side. Clamping puts it back
    // on the limit, so the next step leads inwards and does not flip the direction again.
    // std::clamp needs the layer to be at least 80 wide.
    if (x < 40 || x > width - 40) direction_ = -direction_;
    ball_->setPosition(std::clamp(x, 40.f, width - 40), ball_->position().y);
  }

 private:
  void listenToTouches() {
    auto touch = TouchListener::create();
    touch->setSwallowTouches(true);
    touch->onBegan = [this](Touch& t) { return button_->hitTest(t.location); };
    touch->onEnded = [this](Touch& t) {
      // A tap counts only when the touch both begins and ends on the button, so sliding off before
      // lifting the finger cancels it.
      if (!button_->hitTest(t.location)) return;
      ++taps_;
      button_->text = std::to_string(taps_);
      // Odd counts show the second colour and even counts the starting one, so each tap is
      // visible.
      button_->setColor(taps_ % 2 ? Color3B{200, 90, 120} : Color3B{90, 200, 120});
      AudioPlayer::instance().play("demo/tap.wav");
      Host::instance().share(fmt::format("tapped {} times", taps_), "Share via");
    };
    Director::instance().events().addListener(touch, button_.get());
  }

  void listenToKeys() {
    auto keys = KeyboardListener::create();
    keys->onReleased = [](Key key) {
      if (key == Key::Back) Director::instance().end();
    };
    Director::instance().events().addListener(keys, this);
  }

  Ptr<ColorBox> ball_, button_;
  // 1 moves the ball right and -1 left; update() flips it at the sides.
  float direction_ = 1;
  int taps_ = 0;
};

// A scene class of its own, so that the driver names the demo.
class DemoScene : public Scene {};

class DemoApplication : public Application {
 public:
  void initGLContextAttrs() override { setGLContextAttrs(GLContextAttrs{}); }
  bool applicationDidFinishLaunching() override {
    Director::instance().runWithScene(createDemoScene());
    return true;
  }
};

}  // namespace

Ptr<Scene> createDemoScene() {
  Ptr<Scene> scene = make<DemoScene>();
  scene->addChild(make<DemoLayer>());
  return scene;
}

std::unique_ptr<Application> createDemoApplication() { return std::make_unique<DemoApplication>(); }

}  // namespace engine
