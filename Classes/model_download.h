#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// A model file fetched over HTTP or HTTPS into the storage folder, on a thread of its own, while
// the GL thread keeps drawing and polls for the outcome once a frame. One download runs at a
// time. The transfer goes to a file beside the target that the file list does not show, locked
// while it is written (see platform/services/run_files.h); only a complete 2xx answer that holds
// a file of the kind its extension names replaces the target, so a failure, a login page or an
// endless stream leaves the model the user had.
//
// The main layer owns one. Every call but the callbacks comes from the GL thread.
class ModelDownload {
public:
    struct Settings {
        std::chrono::milliseconds timeout{std::chrono::seconds(60)};  // for the whole transfer
        std::string caFile;  // the certificates to trust; empty for the system's store
        // The most an answer may hold, in bytes; the free space of the storage folder, less a
        // reserve, bounds it further. A longer answer fails as soon as it passes the bound.
        uint64_t maxBytes = uint64_t{1} << 30;
    };
    // The certificate file that SSL_CERT_FILE names, if it is set.
    static Settings DefaultSettings();

    enum class StartResult {
        Started,
        Busy,          // a download runs; nothing changes
        WrongAddress,  // the user was shown "Wrong URL address: ..."
        NoThread,      // no thread could be made; nothing changes
    };

    // storagePath ends in "/".
    explicit ModelDownload(std::string storagePath, Settings settings = DefaultSettings());
    // Cancels a running download and waits for its thread.
    ~ModelDownload();
    ModelDownload(const ModelDownload&) = delete;
    ModelDownload& operator=(const ModelDownload&) = delete;

    // Starts fetching an address that IsModelAddress accepts into the storage folder, under the
    // address's file name. The outcome comes later, through TakeCompletedFile or TakeError.
    StartResult Start(const std::string& url);
    // Stops a running transfer soon, removing its partial file; the target stays as it was and
    // no outcome is reported.
    void Cancel();
    // Returns once no download thread runs.
    void Wait();

    // The frame's polling, in this order.
    // The message of a failed download, once.
    std::optional<std::string> TakeError();
    // The full path of the file that a download completed, once, after the file is closed.
    std::optional<std::string> TakeCompletedFile();
    // While a transfer runs: its file name, "...(", the percentage received and "%)".
    std::optional<std::string> ProgressLabel() const;

    bool IsLoading() const { return m_bLoadingFile.load(std::memory_order_acquire); }
    // Where a download of the target is written until it is complete.
    static std::string PartialPath(const std::string& target);
    // Removes the partial files of downloads that no live run writes any more, a run killed
    // during a download for one, from the storage folder. Returns how many went.
    static size_t RemoveDeadPartials(const std::string& storagePath);
    // Whether the file holds what its extension names: vyr, vexm and kwb files begin with a
    // scene-graph file's header whose stored length the file holds.
    static bool HoldsModel(const std::string& path, const std::string& extension);

private:
    struct MultiDeleter {
        void operator()(void* multi) const;
    };
    enum class Outcome { Complete, Failed, Cancelled };

    void LoadUrlFile(const std::string& url, const std::string& target);
    Outcome Transfer(const std::string& url, const std::string& partial, const std::string& target,
                     int* code);
    void Fail(int code, const std::string& url);

    // libcurl's callbacks, on the download thread.
    struct WriteTarget;
    struct Callbacks;
    friend struct Callbacks;
    void SetProgress(double dltotal, double dlnow);

    const std::string m_StoragePath;
    const Settings m_Settings;

    // Published in this order: what a flag announces is complete before the flag is set, and
    // m_bLoadingFile is cleared last.
    std::atomic<bool> m_bLoadingFile{false};
    std::atomic<bool> m_bFileLoadComplete{true};
    std::atomic<bool> m_bLoadUrlError{false};
    std::atomic<bool> m_bCancel{false};
    bool m_bUrlFileLoaded = true;  // GL thread only

    mutable std::mutex m_Mutex;  // guards the members below; never held across a libcurl call
    std::string m_url;
    std::string m_LoadingMsg;      // the percentage, "0" until the size is known
    bool m_bTransferDone = false;  // the outcome is being published
    std::string m_CompletedFile;
    std::string m_UrlLoadErrorMsg;

    // Lives as long as this object, so that Cancel can wake the transfer at any moment.
    std::unique_ptr<void, MultiDeleter> m_Multi;
    std::thread m_Thread;
};
