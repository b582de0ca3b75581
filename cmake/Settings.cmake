# The settings of the build, in one place. The defaults use reserved example names and no server address,
# so a default build makes no network request.
set(NUMBER_ATLAS_KEY "6e756d62657261746c61736b65793031" CACHE STRING "Key of the encrypted atlases: 32 hex digits, four 32-bit parts")
