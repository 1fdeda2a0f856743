#include "app/installSceneLinks.h"

#include "app/views/kit/qvui.h"
#include "app/views/layers/uiLoadingFactory.h"
#include "app/views/plugins/charIllustratedSceneLinks.h"
#include "app/views/plugins/guideSceneLinks.h"
#include "app/views/plugins/levelMenuLinks.h"
#include "app/views/plugins/rankSceneLinks.h"
#include "app/views/plugins/unlockSceneLinks.h"

void installSceneLinks() {
  // The game scenes' links.
  rankSceneLinks::install();
  charIllustratedSceneLinks::install();
  unlockSceneLinks::install();
  guideSceneLinks::install();
  levelMenuLinks::install();
  // The close notifier of the dialogs a dialog queue shows.
  qv::ui::installDialogCloseNotifier();
  // Scenes entered by name pass through the loading factory.
  uiLoadingFactory::install();
}
