{
  # Node.js's common.gypi names android_ndk_path in its flags for Android,
  # and Node.js builds for Android (Termux's among them) may not define it:
  # without this default, gyp stops at "Undefined variable android_ndk_path".
  # edgar_werror=0 (in GYP_DEFINES) keeps warnings from stopping the build:
  # the install step of a package built from source sets it, since the
  # compiler there may be newer than any this code was checked with.
  "variables": {
    "android_ndk_path%": "",
    "edgar_werror%": 1
  },
  "targets": [
    {
      "target_name": "edgar_xml",
      "sources": ["<!@(node scripts/sources.js)"],
      "include_dirs": [
        "<!(node -p \"require('node-addon-api').include_dir\")",
        "src"
      ],
      "defines": [
        "NAPI_VERSION=8",
        "NAPI_DISABLE_CPP_EXCEPTIONS",
        "NODE_ADDON_API_DISABLE_DEPRECATED"
      ],
      "cflags!": ["-fno-exceptions", "-fno-rtti"],
      "cflags_cc!": ["-fno-exceptions", "-fno-rtti", "-std=gnu++17", "-std=gnu++20"],
      "cflags_cc": ["-std=c++20", "-Wall", "-Wextra", "-fexceptions", "-O3"],
      "xcode_settings": {
        "CLANG_CXX_LANGUAGE_STANDARD": "c++20",
        "GCC_ENABLE_CPP_EXCEPTIONS": "YES",
        "OTHER_CPLUSPLUSFLAGS": ["-Wall", "-Wextra"]
      },
      "conditions": [
        ["edgar_werror==1", {
          "cflags_cc": ["-Werror"],
          "xcode_settings": { "OTHER_CPLUSPLUSFLAGS": ["-Werror"] }
        }]
      ],
      "msvs_settings": {
        "VCCLCompilerTool": { "AdditionalOptions": ["/std:c++20"], "ExceptionHandling": 1 }
      }
    }
  ]
}
