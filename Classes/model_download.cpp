#include "Classes/model_download.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "Classes/download_address.h"
#include "platform/services/log.h"
#include "platform/services/message_box.h"
#include "platform/services/run_files.h"
#include "vyr/context/record_tags.h"
#include "vyr/context/scene_file_format.h"
#include "vyr/io/file.h"
#include "vyr/io/reader.h"
#include "vyr/util/file_name.h"
#include "vyr/util/log.h"

namespace {

constexpr std::string_view kLogTag = "viewer";  // the 2D layer's log, beside VYR_LOG
constexpr size_t kMaxMessageLength = 511;
constexpr size_t kMaxBoxTextLength = 255;
// How long the transfer thread sleeps at most between looks at the cancel flag; a cancel wakes
// it at once, so this only bounds a missed wake-up.
constexpr int kPollMilliseconds = 1000;

void EngineLog(const std::string& text) {
    platform::Log(platform::LogPriority::Debug, kLogTag, text);
}

// Cut to at most length bytes, never inside a UTF-8 sequence.
std::string CutText(std::string text, size_t length) {
    if (text.size() <= length) return text;
    size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) --end;
    text.resize(end);
    return text;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// libcurl's global state, set up once before the first handle, on the GL thread.
void InitCurl() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) vyr::VYR_LOG_ERR("libcurl could not be initialised");
}

bool IsSuccessStatus(long status) {
    constexpr long kFirstSuccess = 200;
    constexpr long kFirstRedirect = 300;
    return status >= kFirstSuccess && status < kFirstRedirect;
}

constexpr std::string_view kPartialSuffix = ".part";
constexpr std::array<std::string_view, 3> kModelExtensions = {"vyr", "kwb", "vexm"};

bool IsModelExtension(const std::string& extension) {
    return std::find(kModelExtensions.begin(), kModelExtensions.end(), extension) !=
           kModelExtensions.end();
}

// Space a download leaves free in the storage folder, for the system and the user's own files.
constexpr uint64_t kFreeSpaceReserve = uint64_t{64} << 20;

// The most a download into the folder may write: the setting, and no more than the free space
// leaves above the reserve.
uint64_t DownloadLimit(const std::string& folder, uint64_t maxBytes) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error) return maxBytes;
    const uint64_t usable = space.available > kFreeSpaceReserve
                                ? static_cast<uint64_t>(space.available) - kFreeSpaceReserve
                                : 0;
    return std::min(maxBytes, usable);
}

}  // namespace

// Where the write callback puts the answer, and how much it may take.
struct ModelDownload::WriteTarget {
    std::FILE* file = nullptr;
    uint64_t written = 0;
    uint64_t limit = 0;
    bool overLimit = false;
};

struct ModelDownload::Callbacks {
    // The whole block, or less when the file is missing, the write fails or the block would
    // pass the limit, which ends the transfer with a write error.
    static size_t GetFileCallback(char* data, size_t size, size_t count, void* target) {
        auto* out = static_cast<WriteTarget*>(target);
        if (out == nullptr || out->file == nullptr) return 0;
        const uint64_t bytes = uint64_t{size} * count;
        if (bytes > out->limit - out->written) {
            out->overLimit = true;
            return 0;
        }
        const size_t stored = std::fwrite(data, size, count, out->file);
        out->written += uint64_t{stored} * size;
        return stored;
    }

    static int DownProgress(void* client, curl_off_t dltotal, curl_off_t dlnow,
                            curl_off_t /*ultotal*/, curl_off_t /*ulnow*/) {
        if (dlnow >= 0 && dltotal != 0) {
            static_cast<ModelDownload*>(client)->SetProgress(static_cast<double>(dltotal),
                                                             static_cast<double>(dlnow));
        }
        return 0;
    }
};

void ModelDownload::MultiDeleter::operator()(void* multi) const {
    curl_multi_cleanup(multi);
}

ModelDownload::Settings ModelDownload::DefaultSettings() {
    Settings settings;
    if (const char* file = std::getenv("SSL_CERT_FILE")) settings.caFile = file;
    return settings;
}

ModelDownload::ModelDownload(std::string storagePath, Settings settings)
    : m_StoragePath(std::move(storagePath)), m_Settings(std::move(settings)) {
    InitCurl();
}

ModelDownload::~ModelDownload() {
    Cancel();
    Wait();
}

std::string ModelDownload::PartialPath(const std::string& target) {
    return target + std::string(kPartialSuffix);
}

size_t ModelDownload::RemoveDeadPartials(const std::string& storagePath) {
    if (storagePath.empty()) return 0;
    // Only what PartialPath makes of a model's name: the user's own files stay.
    const auto isPartial = [](const std::string& name) {
        if (name.size() <= kPartialSuffix.size() ||
            name.compare(name.size() - kPartialSuffix.size(), kPartialSuffix.size(),
                         kPartialSuffix) != 0) {
            return false;
        }
        const std::string target = name.substr(0, name.size() - kPartialSuffix.size());
        return IsModelExtension(vyr::VYR_GetFileExt(target));
    };
    const size_t removed = platform::RemoveUnlockedFiles(storagePath, isPartial);
    if (removed > 0) vyr::VYR_LOG("Removed %zu partial downloads of ended runs", removed);
    return removed;
}

bool ModelDownload::HoldsModel(const std::string& path, const std::string& extension) {
    if (!IsModelExtension(vyr::VYR_ConvertToLowercase(extension))) return false;
    const vyr::io::UniqueFile file = vyr::io::OpenForReading(path);
    if (file == nullptr) return false;
    vyr::io::Reader reader(file.get());
    const uint64_t size = reader.Remaining();
    // A kwb document is a scene-graph file with its design records behind it.
    vyr::VYR_FILE_HEADER header;
    return reader.Read(header) && header.dwMagic == vyr::kSceneFileMagic &&
           header.dwFileLength >= sizeof header && header.dwFileLength <= size;
}

ModelDownload::StartResult ModelDownload::Start(const std::string& url) {
    if (m_bLoadingFile.load(std::memory_order_acquire)) {
        vyr::VYR_LOG("A download runs; %s is not fetched", ShownAddress(url).c_str());
        return StartResult::Busy;
    }
    if (!IsModelAddress(url)) {
        vyr::VYR_LOG("Wrong url address!");
        platform::ShowMessageBox(
            CutText("Wrong URL address: " + ShownAddress(url), kMaxBoxTextLength), "Orbelviewer");
        return StartResult::WrongAddress;
    }
    Wait();  // the last thread has published everything; let it end
    if (!m_Multi) m_Multi.reset(curl_multi_init());

    // What is fetched, shown and named: an address without a scheme is an http one.
    const std::string address = WebAddress(url);
    const std::string target = m_StoragePath + vyr::VYR_GetFileName(address);
    m_bLoadingFile.store(true, std::memory_order_release);
    m_bFileLoadComplete.store(false, std::memory_order_release);
    m_bCancel.store(false, std::memory_order_release);
    m_bUrlFileLoaded = false;
    {
        const std::lock_guard lock(m_Mutex);
        m_url = address;
        m_LoadingMsg.assign(1, '0');  // until the size is known
        m_bTransferDone = false;
    }
    try {
        m_Thread = std::thread([this, address, target] { LoadUrlFile(address, target); });
    } catch (const std::system_error& error) {
        vyr::VYR_LOG("No download thread: %s", error.what());
        m_bLoadingFile.store(false, std::memory_order_release);
        return StartResult::NoThread;
    }
    return StartResult::Started;
}

void ModelDownload::Cancel() {
    m_bCancel.store(true, std::memory_order_release);
    if (m_Multi) curl_multi_wakeup(m_Multi.get());
}

void ModelDownload::Wait() {
    if (m_Thread.joinable()) m_Thread.join();
}

std::optional<std::string> ModelDownload::TakeError() {
    if (!m_bLoadUrlError.exchange(false, std::memory_order_acq_rel)) return std::nullopt;
    const std::lock_guard lock(m_Mutex);
    return m_UrlLoadErrorMsg;
}

std::optional<std::string> ModelDownload::TakeCompletedFile() {
    if (!m_bFileLoadComplete.load(std::memory_order_acquire) || m_bUrlFileLoaded) {
        return std::nullopt;
    }
    m_bUrlFileLoaded = true;
    const std::lock_guard lock(m_Mutex);
    return m_CompletedFile;
}

std::optional<std::string> ModelDownload::ProgressLabel() const {
    if (!m_bLoadingFile.load(std::memory_order_acquire)) return std::nullopt;
    const std::lock_guard lock(m_Mutex);
    if (m_bTransferDone) return std::nullopt;
    return vyr::VYR_GetFileName(m_url) + "...(" + m_LoadingMsg + "%)";
}

void ModelDownload::SetProgress(double dltotal, double dlnow) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(),
                                            dlnow * 100.0 / dltotal, std::chars_format::fixed, 1);
    if (error != std::errc()) return;
    const std::lock_guard lock(m_Mutex);
    m_LoadingMsg.assign(text.data(), end);
}

void ModelDownload::LoadUrlFile(const std::string& url, const std::string& target) {
    const std::string partial = PartialPath(target);
    int code = CURLE_OK;
    const Outcome outcome = Transfer(url, partial, target, &code);
    {
        const std::lock_guard lock(m_Mutex);
        m_bTransferDone = true;
    }
    switch (outcome) {
        case Outcome::Complete:
            EngineLog("Download Success");
            {
                const std::lock_guard lock(m_Mutex);
                m_CompletedFile = target;
            }
            m_bFileLoadComplete.store(true, std::memory_order_release);
            break;
        case Outcome::Failed:
            EngineLog("Download failed. CODE: " + std::to_string(code));
            Fail(code, url);
            break;
        case Outcome::Cancelled: EngineLog("Download cancelled"); break;
    }
    const std::lock_guard lock(m_Mutex);
    m_bLoadingFile.store(false, std::memory_order_release);
}

ModelDownload::Outcome ModelDownload::Transfer(const std::string& url, const std::string& partial,
                                               const std::string& target, int* code) {
    const EasyHandle easy(curl_easy_init());
    if (!easy || !m_Multi) {
        *code = CURLE_FAILED_INIT;
        return Outcome::Failed;
    }
    vyr::VYR_LOG("write file name : %s", target.c_str());
    // Locked while this run writes it, so that a later start of another run knows it is alive.
    platform::HeldLock partialLock;
    platform::LockedOpen opened = platform::LockedOpen::Failed;
    vyr::io::UniqueFile file(platform::OpenLockedForWriting(partial, partialLock, opened));
    if (!file) {
        // Even an empty answer could not be kept.
        if (opened == platform::LockedOpen::HeldByAnotherRun) {
            vyr::VYR_LOG("Another run is downloading %s", target.c_str());
        } else {
            vyr::VYR_LOG("Cannot create %s", partial.c_str());
        }
        *code = CURLE_WRITE_ERROR;
        return Outcome::Failed;
    }
    WriteTarget out;
    out.file = file.get();
    out.limit = DownloadLimit(m_StoragePath, m_Settings.maxBytes);
    // A transfer that is not complete leaves no file behind.
    const auto removePartial = [&] {
        file.reset();
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
    };

    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    vyr::VYR_LOG("url file name : %s", ShownAddress(url).c_str());
    // Nothing but http and https, and no redirect: a redirect page is no model.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_Settings.caFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, m_Settings.caFile.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &out);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Callbacks::GetFileCallback);
    // An answer that announces more than the limit is refused before its body; one that does
    // not say is stopped by the write callback once it passes the limit.
    if (out.limit > 0) {  // 0 would mean no limit to libcurl
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(std::min<uint64_t>(out.limit, INT64_MAX)));
    }
    // The trace would show the address whole, credentials included.
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(m_Settings.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Callbacks::DownProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);

    CURLM* multi = m_Multi.get();
    CURLcode result = CURLE_FAILED_INIT;
    if (curl_multi_add_handle(multi, handle) == CURLM_OK) {
        int running = 1;
        while (running > 0 && !m_bCancel.load(std::memory_order_acquire)) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) break;
            if (running > 0) curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == handle) {
                result = message->data.result;
            }
        }
        curl_multi_remove_handle(multi, handle);
    }
    if (m_bCancel.load(std::memory_order_acquire)) {
        removePartial();
        return Outcome::Cancelled;
    }

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    *code = result;
    if (result == CURLE_OK && !IsSuccessStatus(status)) {
        vyr::VYR_LOG("The server answered with HTTP status %ld", status);
        *code = CURLE_HTTP_RETURNED_ERROR;
    } else if (result == CURLE_HTTP_RETURNED_ERROR) {
        vyr::VYR_LOG("The server answered with HTTP status %ld", status);
    }
    if (out.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        vyr::VYR_LOG("The answer holds more than the %llu bytes a download may take",
                     static_cast<unsigned long long>(out.limit));
    }
    if (*code != CURLE_OK) {
        removePartial();
        return Outcome::Failed;
    }
    // The data must all be on disk before the target is replaced.
    if (!vyr::io::FinishWriting(file)) {
        vyr::VYR_LOG("Writing %s failed", partial.c_str());
        *code = CURLE_WRITE_ERROR;
        removePartial();
        return Outcome::Failed;
    }
    // A login page, an empty answer or anything else that is no model never replaces one.
    const std::string extension = vyr::VYR_GetFileExt(target);
    if (!HoldsModel(partial, extension)) {
        vyr::VYR_LOG("The answer is no %s file; %s is kept", extension.c_str(), target.c_str());
        *code = CURLE_WRITE_ERROR;
        removePartial();
        return Outcome::Failed;
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        vyr::VYR_LOG("Replacing %s failed: %s", target.c_str(), error.message().c_str());
        *code = CURLE_WRITE_ERROR;
        removePartial();
        return Outcome::Failed;
    }
    return Outcome::Complete;
}

void ModelDownload::Fail(int code, const std::string& url) {
    const char* reason = "Connect failed";
    if (code == CURLE_URL_MALFORMAT) {
        reason = "Wrong URL address";
    } else if (code == CURLE_COULDNT_RESOLVE_HOST) {
        reason = "Couldn't resolve host";
    }
    const std::string shown = ShownAddress(url);
    const std::string head = std::string(reason) + "(" + std::to_string(code) + "):";
    vyr::VYR_LOG("%s %s", head.c_str(), shown.c_str());
    {
        const std::lock_guard lock(m_Mutex);
        m_UrlLoadErrorMsg = CutText(head + "\n " + shown, kMaxMessageLength);
    }
    m_bLoadUrlError.store(true, std::memory_order_release);
}
