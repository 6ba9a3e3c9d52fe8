/*
 * Platform number from the application object, 1 when none runs.
 */
#include "PanelPlatform.h"

#include "AppDelegate.h"

int panelPlatformNumber()
{
    AppDelegate* app = AppDelegate::get();
    return app ? app->getPlatform() : 1;
}
