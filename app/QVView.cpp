/*
 * Carries a view from construction to its lifecycle hooks. init calls onCreate, which settles the
 * resource node and the view's size, routes node events to onNodeEvent and ends with afterCreate.
 * onNodeEvent then turns engine events into the enter and exit hooks. Listeners added through
 * addListener are noted in the view, so that its exit can take them off the global bus.
 */
#include "app/QVView.h"

#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "engine/Director.h"
#include "engine/ui/LayoutComponent.h"

QVView::QVView(AppBase* app, std::optional<std::string> name) : ViewBase(app, std::move(name)) {}

void QVView::init(std::optional<nlohmann::json> options) {
  if (auto file = RESOURCE_FILENAME()) {
    createResoueceNode(*file);
    if (auto binding = RESOURCE_BINDING()) createResoueceBinding(*binding);
  }
  onCreate(std::move(options));
}

namespace {
bool endsWith(const std::string& s, std::string_view tail) {
  // The length test comes first because the unsigned subtraction would wrap around for a string
  // shorter than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

void QVView::onCreate(std::optional<nlohmann::json> options) {
  // The index holds raw pointers into the earlier node tree, so it must not outlive that tree.
  nameRes_.clear();
  listeners_.clear();
  initOptions_ = std::move(options);

  const auto file = getResFile();
  hasResFile_ = file.has_value();
  if (file && endsWith(*file, qv::ui::kEditorLayoutExt)) {
    createResoueceNode(*file);
    if (needToParseResource()) parseResource(resourceNode_.get());
    updateSize(resourceNode_->getContentSize());
  } else if (file && endsWith(*file, qv::ui::kGeneratedLayoutExt)) {
    auto layout = qv::ui::createLayout(file->substr(0, file->size() - qv::ui::kGeneratedLayoutExt.size()));
    if (!layout || !layout->root) throw qv::AssertionError("QVView - layout not found: " + *file);
    if (resourceNode_) resourceNode_->removeFromParent();
    resourceNode_ = layout->root;
    resourceNode_->setIgnoreAnchorPointForPosition(false);
    addChild(resourceNode_);
    // A root named "Scene" fills the visible area; another root takes the size recorded in its
    // layout component and cannot be used without one.
    if (resourceNode_->getName() != "Scene") {
      auto* comp = engine::ui::LayoutComponent::getLayoutComponent(*resourceNode_);
      if (!comp) throw qv::AssertionError("QVView - layout root has no __ui_layout: " + *file);
      resourceNode_->setContentSize(comp->size);
    } else {
      resourceNode_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    }
    updateSize(resourceNode_->getContentSize());
  } else if (file) {
    // Creation goes on after this: the event handler is installed and afterCreate runs, with
    // resourceNode_ left as it was.
    qv::log::error("Invalid resFile", *file);
  } else {
    if (resourceNode_) resourceNode_->removeFromParent();
    resourceNode_ = engine::Node::create();
    resourceNode_->setIgnoreAnchorPointForPosition(false);
    addChild(resourceNode_);
    updateSize();
  }

  // Replaces the empty handler from ViewBase's constructor, and does so before afterCreate, so
  // events raised from there on reach the hooks.
  setNodeEventHandler([this](std::string_view event) { onNodeEvent(event); });
  afterCreate();
}

void QVView::updateSize(std::optional<engine::Size> size) {
  const engine::Size s = size.value_or(engine::Director::getInstance()->getVisibleSize());
  setIgnoreAnchorPointForPosition(false);
  setContentSize(s);
  // Only the plain node follows the view's size; a layout keeps its own. For 400 by 200 and an
  // anchor of (0.5, 0.5) the position is (200, 100), which makes the node cover the view exactly.
  if (resourceNode_ && !hasResFile_) {
    resourceNode_->setContentSize(s);
    const auto& ap = resourceNode_->getAnchorPoint();
    resourceNode_->setPosition(s.width * ap.x, s.height * ap.y);
  }
}

const std::vector<engine::Node*>* QVView::getNodesByName(const std::string& name) const {
  auto it = nameRes_.find(name);
  return it == nameRes_.end() ? nullptr : &it->second;
}

void QVView::parseResource(engine::Node* node) {
  if (!node) return;
  // Several nodes may share a name, so each name keeps a list. Indexing the same tree twice
  // without clearing would list its nodes twice.
  nameRes_[node->getName()].push_back(node);
  for (const auto& child : node->getChildren()) parseResource(child.get());
}

uifunc::ListenerHandle QVView::addListener(const std::string& name, qv::QvListener listener) {
  auto handle = uifunc::addListener(name, std::move(listener));
  listeners_.emplace_back(name, handle);
  return handle;
}

void QVView::onNodeEvent(std::string_view event) {
  if (event == engine::kNodeEventEnter) {
    onEnter();
  } else if (event == engine::kNodeEventEnterTransitionFinish) {
    onEnterTransitionDidFinish();
  } else if (event == engine::kNodeEventExit) {
    // A view that enters again after this has no listeners until it registers them anew.
    for (const auto& [name, handle] : listeners_) uifunc::removeListener(handle);
    listeners_.clear();
    onExit();
  }
}
