#pragma once

#include <cstdint>

// The section of an ELF file that carries the version record.
#define VELBROOK_VERSION_SECTION ".velbrook_version"

constexpr char VersionSectionName[] = VELBROOK_VERSION_SECTION;

// The fixed file information record, laid out like its Windows namesake so
// that a version resource and this section hold the same words.
struct FixedFileInfo
{
    std::uint32_t dwSignature;
    std::uint32_t dwStrucVersion;
    std::uint32_t dwFileVersionMS;
    std::uint32_t dwFileVersionLS;
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};

static_assert(sizeof(FixedFileInfo) == 52, "the record has the Windows size");

constexpr std::uint32_t FixedFileInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t FixedFileInfoStrucVersion = 0x00010000;
