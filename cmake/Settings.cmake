# The settings of the build, in one place. The defaults use reserved example names and no server address,
# so a default build makes no network request. The code reads them from the generated header
# "BuildSettings.h" (in ${PROJECT_BINARY_DIR}/generated).
set(NUMBER_ATLAS_KEY "6e756d62657261746c61736b65793031" CACHE STRING "Key of the encrypted atlases: 32 hex digits, four 32-bit parts")

# The maker's web server, which serves "pubinfo.txt" and "number.plist" (ends with "/"); empty: no request at all.
set(NUMBER_SERVER_ADDRESS "" CACHE STRING "Address of the folder on the maker's web server; empty for none")

# The remote manifest of the downloadable extras (the more-games list and its icons); empty: updates are off.
set(NUMBER_EXTRAS_MANIFEST_URL "" CACHE STRING "Address of the extras' remote manifest; empty for none")

# The app in the two stores, and the publisher's first-run keys (the server's publisher file replaces them).
set(NUMBER_STORE_ID_ANDROID "org.example.number" CACHE STRING "Package name of the app in the Android store")
set(NUMBER_STORE_ID_IOS "0000000000" CACHE STRING "Identifier of the app in the other platform's store")
set(NUMBER_PUBLISHER_ANDROID "Example Publisher" CACHE STRING "Publisher's name in the Android store (first run)")
set(NUMBER_PUBLISHER_IOS "example-publisher" CACHE STRING "Publisher's key in the other platform's store (first run)")
set(NUMBER_SHARE_TEXT "Learn the numbers with Number! https://number.example.org/get" CACHE STRING
    "Text shared by the share buttons (a short link to the app)")

# The about panel: the five values shown and the two pages the first three open.
set(NUMBER_ABOUT_COMPANY "Example Studio" CACHE STRING "Maker's company name")
set(NUMBER_ABOUT_WEBSITE "www.example.org" CACHE STRING "Maker's web site, as shown")
set(NUMBER_ABOUT_WEBSITE_URL "https://www.example.org/" CACHE STRING "Maker's web site, as opened")
set(NUMBER_ABOUT_FANPAGE "fans.example.org" CACHE STRING "Maker's social page, as shown")
set(NUMBER_ABOUT_FANPAGE_URL "https://fans.example.org/" CACHE STRING "Maker's social page, as opened")
set(NUMBER_ABOUT_IOS_LINK "example.org/ios" CACHE STRING "Short link to the app's page in the other store")
set(NUMBER_ABOUT_ANDROID_LINK "example.org/get" CACHE STRING "Short link to the app's Android store page")

# The advertising account (offline on the desktop). Test devices: identifiers separated by ";".
set(NUMBER_AD_APP_ID "example-app" CACHE STRING "Advertising app identifier")
set(NUMBER_AD_INTERSTITIAL "example-interstitial" CACHE STRING "Ad unit of the interstitial")
set(NUMBER_AD_REWARDED_VIDEO "example-rewarded-video" CACHE STRING "Ad unit of the rewarded video")
set(NUMBER_AD_BANNER "example-banner" CACHE STRING "Ad unit of the banner")
set(NUMBER_AD_TEST_DEVICES "" CACHE STRING "Advertising test devices, separated by ';'")

# The header: each setting becomes a C++ string literal, its quotes and backslashes escaped (inside the function
# only, so the cache keeps the values as typed).
function(number_write_build_settings)
  get_cmake_property(names CACHE_VARIABLES)
  foreach(name ${names})
    if(name MATCHES "^NUMBER_" AND NOT name STREQUAL "NUMBER_TESTS")
      string(REPLACE "\\" "\\\\" value "${${name}}")
      string(REPLACE "\"" "\\\"" value "${value}")
      string(REPLACE "\n" "\\n" value "${value}")
      set(${name} "${value}")
    endif()
  endforeach()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/BuildSettings.h.in ${PROJECT_BINARY_DIR}/generated/BuildSettings.h
                 @ONLY)
endfunction()
number_write_build_settings()

# The manifest the game ships, naming where its extras are updated from.
string(JSON NUMBER_EXTRAS_MANIFEST_JSON SET "{}" version "\"1\"")
string(JSON NUMBER_EXTRAS_MANIFEST_JSON SET "${NUMBER_EXTRAS_MANIFEST_JSON}" manifestUrl "\"${NUMBER_EXTRAS_MANIFEST_URL}\"")
file(WRITE ${PROJECT_BINARY_DIR}/Resources/project.manifest "${NUMBER_EXTRAS_MANIFEST_JSON}\n")
