#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/services/run_files.h"
#include "platform/ui/events.h"
#include "platform/ui/node.h"
#include "vyr/math/types.h"

namespace platform {
class Sprite;
}
namespace vyr {
class CVYR;
class CVYRNode;
}  // namespace vyr

// The node of the 2D layer through which the viewer shows a 3D scene. It owns the scene
// context, draws it into its own viewport each frame, loads model files by their extension and
// turns touches into the camera walk, the pinch zoom, the drag rotation and the tap. Locations
// named "pixels" are window pixels with y downwards; "points" are the design resolution's.
// GL thread only.
class VyrView : public platform::Node {
public:
    // centre and size in pixels: the layer passes the frame size and its half. Null when the
    // view cannot be set up.
    static std::unique_ptr<VyrView> CreateWithSize(platform::Vec2 centre, platform::Size size);

    VyrView();
    ~VyrView() override;
    VyrView(const VyrView&) = delete;
    VyrView& operator=(const VyrView&) = delete;

    bool Init(platform::Vec2 centre, platform::Size size);

    // ---- Loading: vyr_view_load.cpp -------------------------------------------------------------
    // "vyr" and "vexm" scene files and "kwb" documents. Every attempt first drops the pick state.
    // A failure shows a message box; the camera, projection and sticks stay as they were, and a
    // scene that the failed load emptied is no longer named by GetLoadFileName.
    bool LoadVYR(const std::string& path);
    // Point clouds, from the file list. A refused file (binary, without points, unreadable)
    // leaves the model as it was and shows LoadVYR's message box.
    bool LoadPCD(const std::string& path);
    // The file name of the model shown; empty while none is.
    std::string GetLoadFileName() const;
    // Copies a packaged scene into the storage folder and loads it.
    void LoadDefaultScene(const std::string& name);

    // ---- Life cycle ---------------------------------------------------------------------------
    // Disabled, the view neither draws nor takes touches; disabling releases every held stick
    // and drag, whose ends the hidden view will not hear.
    void Enable(bool enable);
    bool IsEnabled() const { return m_bEnabled; }
    void SaveData() {}
    // After a lost GL context: the context rebuilds its GL objects.
    void ReloadData();

    // ---- Frame: vyr_view.cpp ------------------------------------------------------------------
    void update(float dt) override;
    void draw(platform::Renderer& renderer, const platform::Affine& toWorld) override;
    // Seconds of the host's steady clock since the view was made: the frame clock, which the
    // tests drive, and which no change of the wall clock moves.
    double Now() const { return m_Clock; }

    // ---- Touches and camera: vyr_view_input.cpp -----------------------------------------------
    void OnTouchesBegan(const platform::Touches& touches);
    void OnTouchesMoved(const platform::Touches& touches);
    void OnTouchesEnded(const platform::Touches& touches);
    void OnTouchesCancelled(const platform::Touches& touches);
    // A zoom without fingers (the desktop's wheel): the pinch's zoom, limits and all, by the
    // ratio of the new size to the old; no tap, pick or drag.
    void OnZoomed(float ratio);
    // point: in the view's points, y upwards (Touch::getLocation).
    static bool PtInSprite(const platform::Sprite* sprite, platform::Vec2 point);
    // point: pixels. Picks the node under it and sets the picked and the trigger node.
    bool PickObj(platform::Vec2 point);
    void SetObjStatus();
    // The camera walk of the sticks, once a frame before the scene is drawn.
    void SetCameraStatus();

    // ---- State read by the layer, the file list and the tests ---------------------------------
    vyr::CVYR* GetContext() const { return m_pVYR.get(); }
    const std::string& GetExtension() const { return m_Ext; }
    float GetZoom() const { return m_fZoom; }
    bool IsLeftStickActive() const { return m_bLeftStickActive; }
    bool IsRightStickActive() const { return m_bRightStickActive; }
    const vyr::CVYRNode* GetPickedNode() const { return m_pPickedNode; }
    const vyr::D3DXVECTOR3& GetCameraPos() const { return m_CameraPos; }
    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }
    float GetMoveSpeed() const { return m_fMoveSpeed; }
    const vyr::D3DXMATRIX& GetProjection() const { return m_ProjMat; }
    bool IsDirectionSet(int flag) const { return m_bDirection[flag]; }
    const platform::Sprite* GetLeftStick() const { return m_pLeftStick; }
    const platform::Sprite* GetRightStick() const { return m_pRightStick; }

private:
    enum Direction {
        LeftUp,
        LeftDown,
        LeftLeft,
        LeftRight,
        RightUp,
        RightDown,
        RightLeft,
        RightRight,
        kDirections
    };

    // Drops the picked node, the trigger node and the dragging finger.
    void ClearPick();
    void ReleaseSticks();
    // Ends a finger's stick or pick; true when it held one of them.
    bool ReleaseTouch(int touchId);
    // Camera, speeds and projection from the scene just loaded.
    void SetCameraFromScene(bool storedCamera);
    void CountTap();
    // The zoom, held between the loaded size and twice it, applied to the root node.
    void SetZoom(float zoom);
    static platform::Vec2 PixelsOf(const platform::Touch& touch);

    // Frame clock, seconds.
    double m_Clock = 0.0;
    double m_FirstFrame = -1.0;
    double m_LastFrame = -1.0;
    float m_fTotalTime = 0.0f;
    float m_fFrameTime = 0.0f;

    platform::Vec2 m_TouchBeganPos;  // pixels
    platform::Vec2 m_TouchMovedPos;  // pixels
    int m_nTapThreshold = 5;         // pixels
    float m_fScaleX = 1.0f;          // pixels per point
    float m_fScaleY = 1.0f;
    vyr::D3DXMATRIX m_MatAtLoad;
    float m_fZoom = 1.0f;

    int m_PickTouch = -1;
    platform::Vec2 m_PickPrevPos;  // pixels
    platform::Vec2 m_PickCurPos;
    vyr::CVYRNode* m_pPickedNode = nullptr;
    vyr::CVYRNode* m_pTriggerNode = nullptr;

    bool m_bLeftStickActive = false;
    platform::Vec2 m_LeftStickStart;  // points, y downwards
    int m_LeftStickTouch = -1;
    bool m_bRightStickActive = false;
    platform::Vec2 m_RightStickStart;
    int m_RightStickTouch = -1;

    vyr::D3DXVECTOR3 m_CameraPos{0.0f, 0.0f, 0.0f};
    float m_fMoveSpeed = 0.0f;
    float m_fRotateSpeed = 0.0f;
    float m_fYaw = 0.0f;  // radians
    float m_fPitch = 0.0f;
    float m_fRoll = 0.0f;
    vyr::D3DXMATRIX m_CameraMat;
    float m_fMoveX = 0.0f;
    float m_fMoveZ = 0.0f;
    bool m_bDirection[kDirections] = {};

    platform::Vec2 m_Centre;  // pixels
    int m_Viewport[4] = {};   // x, y, width, height in pixels
    vyr::D3DXMATRIX m_ProjMat;
    bool m_bEnabled = true;
    platform::Sprite* m_pLeftStick = nullptr;  // children of the view
    platform::Sprite* m_pRightStick = nullptr;
    std::string m_LoadedPath;
    std::string m_Ext = "vyr";
    std::string m_StoragePath;  // ends in "/"
    // This run's own folder in the host's temporary folder, for the context's temporary files;
    // it outlives the context.
    platform::RunFolder m_TempFolder;
    std::unique_ptr<vyr::CVYR> m_pVYR;

    // The quick taps that toggle the statistics display.
    double m_LastTapTime = -1.0;
    int m_TapCount = 0;
    bool m_bShowStats = false;
};

// The view made last; the pre-render hook reaches it through this.
inline VyrView* gpView = nullptr;

void PreRender();
void PostRender();

// The host activity's folders, ending in "/"; empty when the host does not offer them.
std::string GetExtStoragePath();
std::string GetTempPath();

// The folder of one run's temporary files inside the host's temporary folder: the names of such
// folders begin with this. A run's folder is locked while the run lives (run_files.h).
inline constexpr std::string_view kRunTempFolderPrefix = "~vyr_run_";
// Removes the run folders of runs that have ended from the temporary folder, then makes this
// run's own; its path ends in "/". The temporary folder itself when no folder can be made.
std::string MakeRunTempFolder(const std::string& tempPath, platform::RunFolder& folder);
