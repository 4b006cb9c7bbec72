#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/qr_hand_over.h"
#include "platform/ui/scene.h"
#include "platform/ui/scroll_view.h"

namespace platform {
class ImageButton;
class Label;
class Sprite;
}  // namespace platform

class CameraCapture;
class ModelDownload;
class MyScrollView;
class ScopedQRReceiver;
class VyrView;

// The viewer's main layer: the buttons round the 3D view, the file label, the message line, the
// title picture, the help box, the file-list page, and the polling once a frame that shows a
// download's progress and errors and opens what it fetched. It is the running scene's child with
// tag 1. GL thread only, except the QR hand-over, which the camera thread fills.
class HelloWorld : public platform::Layer, public platform::ScrollViewDelegate {
public:
    static constexpr int kTag = 1;

    // The scene with the layer as its child with tag 1.
    static std::unique_ptr<platform::Scene> createScene();
    // Null when the layer cannot be made.
    static std::unique_ptr<HelloWorld> create();

    HelloWorld();
    ~HelloWorld() override;
    HelloWorld(const HelloWorld&) = delete;
    HelloWorld& operator=(const HelloWorld&) = delete;

    bool init();

    // ---- Life cycle and frame: hello_world.cpp ------------------------------------------------
    // Takes a pending QR result: the foreground and a new GL context call it.
    void ReloadData();
    void SaveData();
    void update(float dt) override;
    // The polling; the layer draws nothing itself.
    void draw(platform::Renderer& renderer, const platform::Affine& toWorld) override;
    void ShowMsg(const std::string& text);
    virtual void StopSplashImg(platform::Node* sender);
    void OnBtnQRScan(platform::Node* sender);
    void OnBtnURL(platform::Node* sender);
    void menuCloseCallback(platform::Node* sender);
    void OnKeyPressed(platform::KeyCode key);
    void OnKeyReleased(platform::KeyCode key);
    void CopyDataFromAppToFolder(const std::string& name);
    // Shows the 480 x 480 grey picture "temp.dat" of the writable folder; false when the file
    // holds fewer bytes.
    bool ShowQRCodeImg();
    void ProcessQRResult();

    // ---- Help box: help_box.cpp ---------------------------------------------------------------
    void OnBtnInfo(platform::Node* sender);
    std::unique_ptr<platform::Node> CreateMsgBox();
    void OnBtnMsgBoxDone(platform::Node* sender);

    // ---- File list: file_list.cpp -------------------------------------------------------------
    void OnBtnFile(platform::Node* sender);
    void OnBtnFileBack(platform::Node* sender);
    std::unique_ptr<MyScrollView> CreateFileList();
    void OnTouchesBegan(const platform::Touches& touches);
    void OnTouchesEnded(const platform::Touches& touches);
    // point: in the sprite's parent's points.
    static bool PtInSprite(const platform::Sprite* sprite, platform::Vec2 point);
    bool GetSelectFileName(std::string& path) const;
    void OnBtnLoad(platform::Node* sender);
    void OnBtnDelete(platform::Node* sender);
    void OnBtnForward(platform::Node* sender);
    void OnBtnBackward(platform::Node* sender);
    void OnScrollViewCallback(platform::Node* sender);

    void onScroll(platform::ScrollView* /*view*/) override {}
    void onZoom(platform::ScrollView* /*view*/) override {}

    // ---- State read by the delegate, the view and the tests -----------------------------------
    VyrView* GetView() const { return m_pVYRView; }
    QRCodeHandOver& QRHandOver() { return m_QRHandOver; }
    ModelDownload* Download() const { return m_pDownload.get(); }
    const std::string& StoragePath() const { return m_StoragePath; }
    platform::Label* FileLabel() const { return m_pFileLabel; }
    platform::Label* PageLabel() const { return m_pPageLabel; }
    platform::Label* MsgLabel() const { return m_pMsgLabel; }
    platform::Sprite* SplashImg() const { return m_pSplashImg; }
    platform::Node* MsgBox() const { return m_pMsgBox; }
    MyScrollView* FileListView() const { return m_pFileListView; }
    bool IsFileListShown() const { return m_bFileListShown; }
    int SelectedFile() const { return m_nSelectedFile; }
    const std::vector<std::string>& FileList() const { return m_FileList; }
    const std::vector<platform::Sprite*>& IconSprites() const { return m_IconSprites; }
    const std::vector<platform::Label*>& NameLabels() const { return m_NameLabels; }
    bool IsIconUsable(size_t index) const {
        return index < m_IconUsable.size() && m_IconUsable[index];
    }
    platform::Sprite* IconFrame() const { return m_pIconFrame; }
    platform::Vec2 FileListOrigin() const;

    platform::ImageButton* m_pUrlItem = nullptr;
    platform::ImageButton* m_pQRScanItem = nullptr;
    platform::ImageButton* m_pFileItem = nullptr;
    platform::ImageButton* m_pBackItem = nullptr;
    platform::ImageButton* m_pInfoItem = nullptr;
    platform::ImageButton* m_pCloseItem = nullptr;
    platform::ImageButton* m_pLoadItem = nullptr;
    platform::ImageButton* m_pDeleteItem = nullptr;
    platform::ImageButton* m_pForwardItem = nullptr;
    platform::ImageButton* m_pBackwardItem = nullptr;
    // Set by the delegate while the app is in the background: the view then draws nothing.
    bool m_bInBackground = false;

private:
    // Each button in a menu of its own at (0, 0).
    platform::ImageButton* AddButton(const std::string& normal, const std::string& pressed,
                                     const std::string& disabled,
                                     void (HelloWorld::*handler)(platform::Node*), int zOrder = 1);
    // The layer's creation, step by step.
    void CreateMainButtons(const std::string& lang);
    void CreateLabels();
    void CreatePageButtons();
    void CreateMessageLine();
    void ShowSplash();
    void LayOutTopRow(float scale);
    // Places the file list's top bar for the screen; gives its lower edge (y, layer points).
    float LayOutListBar();
    // Info, File, Close, QR scan, the file label and the view, which is enabled with them: what
    // the file list and the help box take the place of.
    void ShowMainPage(bool show);
    void SetFileLabel(const std::string& text);
    void UpdatePageButtons();

    std::vector<std::string> m_FileList;  // full paths, list order
    std::vector<platform::Sprite*> m_IconSprites;
    std::vector<bool> m_IconUsable;
    std::vector<platform::Label*> m_NameLabels;
    MyScrollView* m_pFileListView = nullptr;
    bool m_bFileListShown = false;
    platform::Sprite* m_pIconFrame = nullptr;
    int m_nSelectedFile = -1;
    platform::Node* m_pMsgBox = nullptr;
    platform::Vec2 m_TouchBeganPos;
    int m_nTapThreshold = 5;

    VyrView* m_pVYRView = nullptr;  // children of the layer, which owns them
    platform::Label* m_pFileLabel = nullptr;
    platform::Label* m_pPageLabel = nullptr;
    platform::Label* m_pMsgLabel = nullptr;
    platform::Sprite* m_pSplashImg = nullptr;
    double m_Clock = 0.0;  // the frame clock, seconds
    double m_MsgBeginTime = 0.0;

    std::string m_StoragePath;  // ends in "/"
    QRCodeHandOver m_QRHandOver;
    std::unique_ptr<ScopedQRReceiver> m_pQRReceiver;
    std::unique_ptr<ModelDownload> m_pDownload;
};

// The running scene's main layer; null when the scene shows another.
HelloWorld* FindMainLayer();
