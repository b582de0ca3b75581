#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/Value.h"

namespace services {

// The host's static methods that the game may call, by class, method name and signature (the types of the
// arguments and of the result, as the host writes them: "(Ljava/lang/String;Ljava/lang/String;)V" takes two
// strings and gives nothing, "()Z" takes nothing and gives a boolean). The platform layer fills it at start.
class HostMethods {
 public:
  using Method = std::function<engine::Value(const std::vector<std::string>& arguments)>;

  static HostMethods& instance();

  // Replaces a method of the same class, name and signature; an empty method removes it.
  void add(const std::string& className, const std::string& name, const std::string& signature, Method method);
  // nullptr when the class has no method of that name with that signature.
  const Method* find(const std::string& className, const std::string& name, const std::string& signature) const;
  void clear() { methods_.clear(); }

 private:
  HostMethods() = default;
  std::map<std::tuple<std::string, std::string, std::string>, Method> methods_;
};

// The game's calls into the host. A call whose method cannot be found does nothing (and answers false).
class JavaBridge {
 public:
  static constexpr const char* kHelperClass = "sonar/systems/framework/SonarFrameworkFunctions";
  static constexpr const char* kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
  static constexpr const char* kBoolean = "()Z";

  // Shows the host's share sheet with a title and a text; the image is not passed on.
  static void shareText(const std::string& title, const std::string& text, const std::string& imagePath);
  // Opens a page of the maker on a social network: the page's address in the network's app, and on the web.
  static void openSocialPage(const std::string& appLink, const std::string& webLink);
  static void saveToAlbum(const std::string& imagePath, const std::string& albumName);
  static bool isConnected();
  static bool isTablet();
  // Nothing on this platform: store pages open through the url opener.
  static void openAppOnStore(const std::string& appId);

 private:
  // False when the method is missing.
  static bool callStatic(const char* name, const char* signature, const std::vector<std::string>& arguments,
                         engine::Value* result = nullptr);
};

}  // namespace services
