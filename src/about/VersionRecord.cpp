// The version record that the build embeds in an executable. Compiled into
// each linked program rather than into the core library, because nothing
// refers to it and an archive member nobody refers to is never linked.
#include "about/VersionRecord.h"

#if defined(__ELF__)

#if defined(__has_attribute)
#if __has_attribute(retain)
#define VELBROOK_RETAIN retain,
#endif
#endif
#ifndef VELBROOK_RETAIN
#define VELBROOK_RETAIN
#endif

// 1 for an application in the Windows record.
constexpr std::uint32_t FileTypeApplication = 1;

extern "C" __attribute__((VELBROOK_RETAIN used, section(VELBROOK_VERSION_SECTION)))
const FixedFileInfo velbrook_version_record = {
    FixedFileInfoSignature,
    FixedFileInfoStrucVersion,
    VELBROOK_FILE_VERSION_MS,
    VELBROOK_FILE_VERSION_LS,
    VELBROOK_PRODUCT_VERSION_MS,
    VELBROOK_PRODUCT_VERSION_LS,
    0,
    0,
    0,
    FileTypeApplication,
    0,
    0,
    0,
};

#endif
