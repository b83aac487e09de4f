/*
 * Maps a face name, weight and slant to a font file in one folder. FindFontFile joins the folder,
 * family and style into a path and checks that the file exists; SetFontFolder changes the folder
 * for later searches.
 */
#include "platform/graphics/FontFaces.hpp"

#include <array>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace Platform {
namespace {

constexpr const char* SystemFontFolder = "/usr/share/fonts/truetype/liberation2";
constexpr uint32_t BoldWeight = 600;

struct FaceFamily {
    const char* faceName;
    const char* family;  // the start of the family's file names
};

// The first family also stands for every face name not listed.
constexpr std::array<FaceFamily, 2> FaceFamilies{{
    {"Arial", "LiberationSans"},
    {"Times New Roman", "LiberationSerif"},
}};

// Returned by reference so that SetFontFolder can replace the one shared value.
std::string& FontFolder() {
    static std::string folder = SystemFontFolder;
    return folder;
}

const char* FamilyOf(const std::string& faceName) {
    for (const FaceFamily& face : FaceFamilies) {
        if (strcasecmp(face.faceName, faceName.c_str()) == 0) {
            return face.family;
        }
    }
    return FaceFamilies[0].family;
}

const char* StyleOf(uint32_t weight, bool italic) {
    const bool bold = weight >= BoldWeight;
    if (bold) {
        return italic ? "BoldItalic" : "Bold";
    }
    return italic ? "Italic" : "Regular";
}

}  // namespace

// "Arial" at weight 700 in italics gives LiberationSans-BoldItalic.ttf.
std::string FindFontFile(const std::string& faceName, uint32_t weight, bool italic) {
    const std::string path = FontFolder() + "/" + FamilyOf(faceName) + "-" + StyleOf(weight, italic) + ".ttf";
    // With an error code the check reports failure as false instead of throwing, so a folder that
    // cannot be examined also gives an empty result.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

void SetFontFolder(const std::string& folder) { FontFolder() = folder.empty() ? SystemFontFolder : folder; }

}  // namespace Platform
