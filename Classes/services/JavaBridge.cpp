#include "services/JavaBridge.h"

#include "core/Log.h"

namespace services {

HostMethods& HostMethods::instance() {
  static HostMethods methods;
  return methods;
}

void HostMethods::add(const std::string& className, const std::string& name, const std::string& signature,
                      Method method) {
  auto key = std::make_tuple(className, name, signature);
  if (method)
    methods_[key] = std::move(method);
  else
    methods_.erase(key);
}

const HostMethods::Method* HostMethods::find(const std::string& className, const std::string& name,
                                             const std::string& signature) const {
  auto found = methods_.find(std::make_tuple(className, name, signature));
  return found == methods_.end() ? nullptr : &found->second;
}

bool JavaBridge::callStatic(const char* name, const char* signature, const std::vector<std::string>& arguments,
                            engine::Value* result) {
  const auto* method = HostMethods::instance().find(kHelperClass, name, signature);
  if (!method) {
    engine::log::printf("host: no method %s%s", name, signature);
    return false;
  }
  // A copy, so that the method may replace itself in the table.
  auto call = *method;
  engine::Value answer = call(arguments);
  if (result) *result = answer;
  return true;
}

void JavaBridge::shareText(const std::string& title, const std::string& text, const std::string&) {
  callStatic("AndroidShareText", kTwoStrings, {title, text});
}

void JavaBridge::openSocialPage(const std::string& appLink, const std::string& webLink) {
  callStatic("openSocialPage", kTwoStrings, {appLink, webLink});
}

void JavaBridge::saveToAlbum(const std::string& imagePath, const std::string& albumName) {
  callStatic("saveToAlbum", kTwoStrings, {imagePath, albumName});
}

bool JavaBridge::isConnected() {
  engine::Value answer;
  return callStatic("isConnected", kBoolean, {}, &answer) && answer.asBool();
}

bool JavaBridge::isTablet() {
  engine::Value answer;
  return callStatic("isTablet", kBoolean, {}, &answer) && answer.asBool();
}

void JavaBridge::openAppOnStore(const std::string&) {}

}  // namespace services
