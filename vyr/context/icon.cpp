// The icon block behind a scene file's header, read without loading the scene.

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "vyr/context/context.h"
#include "vyr/io/file.h"
#include "vyr/io/reader.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// Reads the header and, when the file has an icon, its descriptor; the file's position is put
// back afterwards. data, when not empty, receives the first bytes of the image.
bool ReadIconBlock(std::FILE* file, VYR_ICON_IMAGE_DESC& desc, std::span<uint8_t> data,
                   const char* formatMessage) {
    const off_t start = ftello(file);
    bool ok = false;
    {
        io::Reader reader(file);
        VYR_FILE_HEADER header;
        if (!reader.Read(header) || header.dwMagic != kSceneFileMagic) {
            VYR_LOG_ERR("%s", formatMessage);
        } else if (header.bIcon == 1) {
            ok = reader.Read(desc) && (data.empty() || reader.Read(data.data(), data.size()));
        }
    }
    if (start >= 0) {
        fseeko(file, start, SEEK_SET);
    }
    return ok;
}

// The file list asks for every name in the folder: a pipe or a folder is refused without
// waiting, with the reason after the message.
io::UniqueFile OpenIconFile(const std::string& path, const char* message) {
    io::OpenFailure failure = io::OpenFailure::None;
    io::UniqueFile file = io::OpenForReading(path, &failure);
    if (file == nullptr && failure == io::OpenFailure::CannotOpen) {
        VYR_LOG_ERR("%s", message);
    } else if (file == nullptr) {
        VYR_LOG_ERR("%s (%s: %s)", message, path.c_str(), io::DescribeOpenFailure(failure));
    }
    return file;
}

}  // namespace

bool CVYR::GetIconImgDesc(std::FILE* file, VYR_ICON_IMAGE_DESC& desc) {
    VYR_ICON_IMAGE_DESC read;
    if (!ReadIconBlock(file, read, {},
                       "VYR ErrMsg: CVYR->GetIconImgDesc() => Incorrect file format!")) {
        return false;
    }
    desc = read;
    return true;
}

bool CVYR::GetIconImgDesc(const std::string& path, VYR_ICON_IMAGE_DESC& desc) {
    const io::UniqueFile file =
        OpenIconFile(path, "VYR ErrMsg: CVYR->GetIconImgDesc() => File opened failed!");
    if (file == nullptr) {
        return false;
    }
    return GetIconImgDesc(file.get(), desc);
}

bool CVYR::GetIconImgData(std::FILE* file, std::span<uint8_t> data) {
    VYR_ICON_IMAGE_DESC desc;
    return ReadIconBlock(file, desc, data,
                         "VYR ErrMsg: CVYR->GetIconImgData() => Incorrect file format!");
}

bool CVYR::GetIconImgData(const std::string& path, std::span<uint8_t> data) {
    const io::UniqueFile file =
        OpenIconFile(path, "VYR ErrMsg: CVYR->GetIconImgData() => File opened failed!");
    if (file == nullptr) {
        return false;
    }
    return GetIconImgData(file.get(), data);
}

}  // namespace vyr
