#include "services/StoreLinks.h"

#include <optional>

#include "BuildSettings.h"
#include "core/Log.h"

namespace services {

std::string percentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (unsigned char c : text) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~' || c == ':';
    if (keep) {
      encoded += char(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

namespace {

std::optional<std::string>& replacedAddress() {
  static std::optional<std::string> address;
  return address;
}

}  // namespace

std::string MakerServer::address() {
  const auto& replaced = replacedAddress();
  return replaced ? *replaced : std::string(settings::kServerAddress);
}

void MakerServer::setAddress(const std::string& address) { replacedAddress() = address; }

std::string MakerServer::fileUrl(const std::string& file) {
  std::string base = address();
  if (base.empty()) return "";
  if (base.back() != '/') base += '/';
  return base + file;
}

bool MakerServer::get(const std::string& file, const std::string& tag, engine::HttpRequest::Callback callback) {
  std::string url = fileUrl(file);
  if (url.empty()) {
    static bool logged = false;
    if (!logged) engine::log::printf("No address of the maker's server in this build: no request is sent");
    logged = true;
    return false;
  }
  auto request = engine::make<engine::HttpRequest>();
  request->setUrl(url);
  request->setTag(tag);
  request->setCallback(std::move(callback));
  engine::HttpClient::instance().send(request);
  return true;
}

}  // namespace services
