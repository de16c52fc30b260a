// The registration of the widget set.
#include "framework/UWidgetClasses.h"

#include "framework/UAdorner.h"
#include "framework/UAmountBars.h"
#include "framework/UAnimator.h"
#include "framework/UArmyInfo.h"
#include "framework/UArrows.h"
#include "framework/UBehaviors.h"
#include "framework/UBook.h"
#include "framework/UCityBars.h"
#include "framework/UCivToolbar.h"
#include "framework/UCombatReport.h"
#include "framework/UDipWidgets.h"
#include "framework/UIconBar.h"
#include "framework/UMovieView.h"
#include "framework/UPictureButton.h"
#include "framework/UPictureView.h"
#include "framework/UPlacards.h"
#include "framework/UScrollView.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"

void RegisterWidgetClasses()
{
    static const bool registered = [] {
        RegisterAdornerClasses();
        RegisterAmountBarClasses();
        RegisterAnimationClasses();
        RegisterArmyInfoClasses();
        RegisterArrowClasses();
        RegisterBehaviorClasses();
        RegisterBookClasses();
        RegisterCityBarClasses();
        RegisterCivToolbarClasses();
        RegisterCombatReportClasses();
        RegisterDipWidgetClasses();
        RegisterIconBarClasses();
        RegisterMovieViewClasses();
        RegisterPictureButtonClasses();
        RegisterPictureViewClasses();
        RegisterPlacardClasses();
        RegisterScrollViewClasses();
        RegisterTextWidgetClasses();
        RegisterToolbarClasses();
        return true;
    }();
    (void)registered;
}

// At start-up, so that every widget class can be made by name before any template is built; the template
// interpreter's call keeps this file in every program that builds templates.
static const bool sWidgetClassesRegistered = (RegisterWidgetClasses(), true);
