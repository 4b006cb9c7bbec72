#pragma once

#include "platform/ui/application.h"

// The viewer's application object: it sets the director up at launch, runs the main scene and
// tells the main layer of the app's life.
class AppDelegate : public platform::Application {
public:
    bool applicationLaunched() override;
    void applicationEnteredBackground() override;
    void applicationEnteringForeground() override;
    // After a lost GL context: the scene's GL objects are rebuilt, and a pending QR result taken.
    void applicationNeedReloadData() override;
};
