#pragma once

#include <string>

#include "net/HttpClient.h"

namespace services {

// Percent-encodes text for a link: letters, digits, "-", ".", "_", "~" and ":" stay, every other byte becomes %XX.
std::string percentEncode(const std::string& text);

// The maker's web server, which serves the publisher-info and game-info files.
class MakerServer {
 public:
  // The folder's address: the build's setting unless set at run time; "" for none.
  static std::string address();
  static void setAddress(const std::string& address);
  // The address of a file in the folder ("/" put between when the address lacks it).
  static std::string fileUrl(const std::string& file);
  // Sends a GET for the file with the tag through the engine's client (the callback runs on the main thread).
  // Without an address nothing is sent, a line is logged once, and the answer is false.
  static bool get(const std::string& file, const std::string& tag, engine::HttpRequest::Callback callback);
};

}  // namespace services
