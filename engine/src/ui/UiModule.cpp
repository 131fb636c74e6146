/*
 * Runs the UI for each frame: it lays out the canvases, routes the pointer to controls and scroll
 * views, and turns the result into sprites. LayoutAll walks the canvas trees and fills elements_
 * in drawing order; Raycast reads that list backwards for hits and Submit reads it forwards for
 * drawing. BeginFrame handles the pointer against the last layout, and EndFrame lays out again
 * after the frame's changes. A press is remembered in pressed_ and pressScroll_ until release,
 * unless a scroll drag takes it from the control.
 */
#include "ui/UiModule.hpp"

#include <algorithm>

#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/FloatingJoystick.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/IconAtlas.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/core/Screen.hpp"
#include "ui/UiParts.hpp"

namespace engine {
namespace {

// A press that moves this far (reference pixels, scaled to the screen) inside a scroll view
// drags it.
constexpr float kScrollDragReferencePixels = 12.0f;

// Edges count as inside, so a pixel on a border shared by two rects lies in both, and Raycast
// picks the one drawn later.
bool Contains(glm::vec4 r, glm::vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.z && p.y <= r.y + r.w;
}

// The overlap of two rects (x, y, width, height); empty ones have no width or height.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  const glm::vec2 lo = glm::max(glm::vec2(a), glm::vec2(b));
  const glm::vec2 hi = glm::min(glm::vec2(a) + glm::vec2(a.z, a.w), glm::vec2(b) + glm::vec2(b.z, b.w));
  return {lo.x, lo.y, std::max(hi.x - lo.x, 0.0f), std::max(hi.y - lo.y, 0.0f)};
}

// Touching edges count as overlap, even for an empty rect, which is why Submit also tests the
// clip's width and height.
bool Overlaps(glm::vec4 a, glm::vec4 b) {
  return a.x <= b.x + b.z && b.x <= a.x + a.z && a.y <= b.y + b.w && b.y <= a.y + a.w;
}

// Where a world-space canvas lands on screen: its pivot's pixel and pixels per metre there.
struct WorldPlacement {
  glm::vec2 pivotPixel{0.0f};
  float pixelsPerMetre = 0.0f;
  float depth = 0.0f;
};

// Projects the position and a second point one unit along the camera's up axis; the pixel distance
// between the two is the scale at that depth. False means either point is not in front of the
// camera.
bool PlaceInWorld(const UiCameraView& cam, glm::vec3 position, glm::vec2 screen, WorldPlacement& out) {
  const glm::mat4 viewProjection = cam.projection * cam.view;
  const glm::vec3 up = glm::vec3(glm::inverse(cam.view)[1]);
  const glm::vec4 a = viewProjection * glm::vec4(position, 1.0f);
  const glm::vec4 b = viewProjection * glm::vec4(position + up, 1.0f);
  if (a.w <= 1e-4f || b.w <= 1e-4f) return false;  // behind the camera
  const auto toPixel = [screen](glm::vec4 clip) {
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Clip-space y points up and pixel y down: on an 800 by 600 screen, ndc (0, 0) lands on (400,
    // 300) and ndc y = 1 on row 0.
    return glm::vec2((ndc.x + 1.0f) * 0.5f * screen.x, (1.0f - ndc.y) * 0.5f * screen.y);
  };
  out.pivotPixel = toPixel(a);
  out.pixelsPerMetre = glm::distance(out.pivotPixel, toPixel(b));
  out.depth = a.w;
  return true;
}

}  // namespace

UiModule& UiModule::Get() { return Modules::Obtain<UiModule>(); }

void UiModule::AddCanvas(Canvas& canvas) {
  // Removing first keeps one entry per canvas, moves it to the end of the order, and marks the
  // layout stale.
  RemoveCanvas(canvas);
  canvases_.emplace_back(&canvas);
}

void UiModule::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
  layoutStale_ = true;
}

void UiModule::AddJoystick(FloatingJoystick& joystick) {
  RemoveJoystick(joystick);
  joysticks_.emplace_back(&joystick);
}

void UiModule::RemoveJoystick(FloatingJoystick& joystick) {
  std::erase_if(joysticks_, [&](const Ref<FloatingJoystick>& j) { return !j || j.get() == &joystick; });
}

void UiModule::BeginFrame() {
  // Presses land on what the last frame drew; only a canvas that appeared (or a screen that
  // changed size) since then needs laying out first.
  if (layoutStale_ || laidOutScreen_ != glm::ivec2(Screen::width(), Screen::height())) LayoutAll();
  HandlePointer();
  // A joystick may hide or show its parts while ticking: walk a copy.
  const auto joysticks = joysticks_;
  for (const auto& j : joysticks)
    if (FloatingJoystick* stick = j.get(); stick && stick->isActiveAndEnabled()) stick->Tick();
}

void UiModule::EndFrame() { LayoutAll(); }

void UiModule::LayoutAll() {
  ++work.layoutPasses;
  layoutStale_ = false;
  laidOutScreen_ = {Screen::width(), Screen::height()};
  elements_.clear();
  // Dead references go first, because the loop below dereferences each one without a check.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  // World canvases far to near under the screen ones; screen canvases by sort order, ties in
  // the order they were enabled.
  struct Root {
    Canvas* canvas;
    WorldPlacement placement;
  };
  std::vector<Root> world, screen;
  const glm::vec2 screenSize(Screen::width(), Screen::height());
  UiCameraView cam;
  const bool haveCamera = worldCamera && worldCamera(cam);
  for (const auto& ref : canvases_) {
    Canvas* c = ref.get();
    if (!c->isActiveAndEnabled()) continue;
    const Transform* parent = c->transform().parent();
    if (parent && parent->GetComponentInParent<Canvas>()) continue;  // drawn with its parent's tree
    if (c->renderMode == CanvasRenderMode::ScreenSpace) {
      screen.push_back({c, {}});
      continue;
    }
    WorldPlacement p;
    if (haveCamera && PlaceInWorld(cam, c->transform().position(), screenSize, p)) world.push_back({c, p});
  }
  std::stable_sort(world.begin(), world.end(),
                   [](const Root& a, const Root& b) { return a.placement.depth > b.placement.depth; });
  std::stable_sort(screen.begin(), screen.end(),
                   [](const Root& a, const Root& b) { return a.canvas->sortOrder < b.canvas->sortOrder; });

  for (const Root& r : world) {
    Canvas& c = *r.canvas;
    const RectTransform* rt = c.GetComponent<RectTransform>();
    const glm::vec2 size = rt ? rt->sizeDelta : glm::vec2(100.0f);
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const float worldScale = c.transform().lossyScale().x;
    // At 100 pixels per metre, 0.01 metres per unit and a world scale of 1, one canvas unit covers
    // one pixel.
    const float unitsToPixels = r.placement.pixelsPerMetre * c.metresPerUnit * worldScale;
    Branch root;
    // The rect is laid around the pivot, so canvas point (0, 0) falls on pivotPixel: size 200 by
    // 100 with pivot 0.5 gives {-100, -50, 200, 100}.
    root.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Visit(c.gameObject(), root, r.placement.pivotPixel, unitsToPixels, true);
  }
  for (const Root& r : screen) {
    Canvas& c = *r.canvas;
    const float k = c.scaleFactor();
    Branch root;
    // At scale factor 2 a 1920 by 1080 screen is 960 by 540 canvas units; the origin passed below
    // is the bottom left pixel corner, since canvas y points up.
    root.rect = {0.0f, 0.0f, screenSize.x / k, screenSize.y / k};
    Visit(c.gameObject(), root, glm::vec2(0.0f, screenSize.y), k, true);
  }
}

// Walks one object and then its children, so parents are drawn under their children. Each call
// works on its own copy of the branch state, so what an object changes reaches its descendants but
// not its siblings. An object without a RectTransform passes its parent's rect on.
void UiModule::Visit(GameObject& object, const Branch& parent, glm::vec2 origin, float unitsToPixels,
                     bool isRoot) {
  if (!object.activeInHierarchy()) return;
  const UiParts parts = UiParts::Of(object);
  Branch b = parent;
  if (CanvasGroup* group = parts.group; group && group->isActiveAndEnabled()) {
    // Group settings add up on the way down: alpha 0.5 inside alpha 0.5 gives 0.25, and an inner
    // group cannot switch input back on.
    b.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    b.interactable = b.interactable && group->interactable;
    b.blocks = b.blocks && group->blocksRaycasts;
  }
  Selectable* own = parts.selectable;
  if (own && !own->isActiveAndEnabled()) own = nullptr;
  if (Selectable* sel = own) {
    // The nearest active selectable owns the graphics below it, replacing one further up.
    b.owner = sel;
    b.ownerInteractable = b.interactable && sel->interactable;
    // The fill's anchors must be set before the children are placed, or a fill below the slider
    // would lag one layout behind.
    if (auto* slider = dynamic_cast<Slider*>(sel)) slider->ApplyFill();
  }
  if (ScrollRect* scroll = parts.scroll; scroll && scroll->isActiveAndEnabled()) b.scroll = scroll;
  const Mask* mask = parts.mask;
  if (mask && !mask->isActiveAndEnabled()) mask = nullptr;
  if (RectTransform* rt = parts.rect) {
    LayoutGroup* group = parts.layout;
    if (group && !group->isActiveAndEnabled()) group = nullptr;
    if (isRoot) {
      rt->PlaceAsRoot(parent.rect);
    } else {
      // This writes sizeDelta, so it has to come before Place; dividing by the scale turns the
      // parent's size back into layout units.
      if (group) group->FitToChildren(glm::vec2(parent.rect.z, parent.rect.w) / parent.scale);
      const glm::vec3 local = object.transform().localScale();
      const float press = own ? own->visualScale() : 1.0f;
      // The press scale goes into ownScale, so a pressed control changes size about its pivot
      // together with everything under it.
      if (rt->Place(parent.rect, parent.scale, glm::vec2(local) * press)) ++work.rectsPlaced;
    }
    rt->MapToScreen(origin, unitsToPixels);
    // Arrange needs the size just placed and must finish before the children are visited below.
    if (group) group->Arrange(glm::vec2(rt->rect().z, rt->rect().w) / rt->scale());
    b.rect = rt->rect();
    b.scale = rt->scale();
    b.screenRect = rt->screenRect();
    b.pixelScale = rt->pixelScale();
  } else if (isRoot) {
    b.screenRect = {origin.x + b.rect.x * unitsToPixels, origin.y - (b.rect.y + b.rect.w) * unitsToPixels,
                    b.rect.z * unitsToPixels, b.rect.w * unitsToPixels};
    b.pixelScale = unitsToPixels;
  }
  if (mask) {
    // Nested masks narrow the clip to their overlap. It is set before the graphics are collected,
    // so the mask's own graphic is cut by it too.
    b.clip = b.clipped ? Intersect(b.clip, b.screenRect) : b.screenRect;
    b.clipped = true;
  }
  if (parts.hasGraphic) UiParts::ForEachGraphic(object, [&](Graphic& g) {
    if (!g.isActiveAndEnabled()) return;
    Element e;
    e.graphic = &g;
    // A disabled control leaves the owner empty, yet its graphic stays hittable: it still takes
    // the press and blocks what lies beneath.
    if (b.owner && b.ownerInteractable) e.owner = b.owner;
    e.scroll = b.scroll;
    e.hittable = g.raycastTarget && b.blocks;
    e.drawn = !mask || mask->showMaskGraphic;
    e.clipped = b.clipped;
    e.clip = b.clip;
    e.draw.screenRect = b.screenRect;
    e.draw.pixelScale = b.pixelScale;
    e.draw.alpha = b.alpha;
    e.draw.greyed = b.owner && !b.ownerInteractable;
    e.draw.textures = &textures_;
    e.draw.work = &work;
    elements_.push_back(std::move(e));
  });
  Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i).gameObject(), b, origin, unitsToPixels, false);
}

const UiModule::Element* UiModule::Raycast(glm::vec2 screenPixel) const {
  // Later elements are drawn on top, so the search starts at the end.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if (!it->hittable) continue;
    // Something may have been switched off between the layout and now.
    const Graphic* g = it->graphic.get();
    if (!g || !g->isActiveAndEnabled()) continue;
    if (it->clipped && !Contains(it->clip, screenPixel)) continue;
    if (Contains(it->draw.screenRect, screenPixel)) return &*it;
  }
  return nullptr;
}

void UiModule::BeginPress() {
  // A press that never saw its release is dropped here without OnPointerUp, so it cannot count as
  // a click.
  if (Selectable* stale = pressed_.get()) stale->pressed_ = false;
  pressed_.Reset();
  if (ScrollRect* scroll = pressScroll_.get(); scroll && scrollDragging_) scroll->EndDrag();
  pressScroll_.Reset();
  scrollDragging_ = false;
  const glm::vec2 at = Input::pointerPressPosition();
  const Element* hit = Raycast(at);
  // A press that hits no element returns before it is consumed, leaving it for other readers of
  // Input.
  if (!hit) return;
  Input::ConsumePointerPress();
  pressScroll_ = hit->scroll;
  // Touching a coasting list stops it, so a tap lands on the row under the finger.
  if (ScrollRect* scroll = pressScroll_.get()) scroll->StopMovement();
  if (hit->owner) {
    pressed_ = hit->owner;
    pressed_->pressed_ = true;
    pressed_->OnPointerDown(at);
  }
}

void UiModule::FollowScrollDrag(bool released) {
  ScrollRect* scroll = pressScroll_.get();
  if (!scroll) {
    scrollDragging_ = false;
    return;
  }
  const glm::vec2 position = Input::pointerPosition();
  // A drag never starts in the release frame, so a quick press that ends far away stays a press.
  if (!scrollDragging_ && !released) {
    Selectable* sel = pressed_.get();
    // At a reference scale of 2 the pointer has to travel more than 24 pixels.
    const float threshold = kScrollDragReferencePixels * Screen::referenceScale();
    if ((sel && sel->keepsDrags()) || glm::distance(position, Input::pointerPressPosition()) <= threshold) return;
    // The press becomes the list's drag: whatever was pressed under it is let go unclicked.
    if (sel) {
      sel->pressed_ = false;
      // With pressed_ cleared, HandlePointer finds no control afterwards and sends no second
      // OnPointerUp.
      pressed_.Reset();
      sel->OnPointerUp(position, false);
    }
    scrollDragging_ = true;
    // The drag begins at the press position, so the distance covered below the threshold is not
    // lost.
    scroll->BeginDrag(Input::pointerPressPosition());
  }
  if (!scrollDragging_) return;
  scroll->Drag(position);
  if (released) {
    scroll->EndDrag();
    scrollDragging_ = false;
    pressScroll_.Reset();
  }
}

void UiModule::HandlePointer() {
  if (Input::pointerDown()) BeginPress();
  // A pointer that is no longer held also counts as released, so a missed up event cannot leave a
  // control pressed.
  const bool released = Input::pointerUp() || !Input::pointerHeld();
  // Scrolling goes first because it may take the press away; otherwise the control would also get
  // this frame's drag or release.
  FollowScrollDrag(released);
  if (released && !scrollDragging_) pressScroll_.Reset();
  Selectable* sel = pressed_.get();
  if (!sel) return;
  const glm::vec2 position = Input::pointerPosition();
  if (!released) {
    sel->OnPointerDrag(position);
    return;
  }
  const Element* over = Raycast(position);
  // Owners are compared rather than graphics, so a release over another graphic of the same
  // control still counts as inside.
  const bool inside = over && over->owner.get() == sel;
  sel->pressed_ = false;
  pressed_.Reset();
  sel->OnPointerUp(position, inside);
}

void UiModule::Submit(Renderer& renderer) {
  // The atlases are uploaded once per renderer and again only when a different one is passed.
  if (renderer_ != &renderer) {
    // A headless renderer keeps only the sizes of its textures: the atlases are never built
    // where nothing is drawn.
    const bool headless = renderer.headless();
    const IconAtlas& icons = IconAtlas::Get();
    textures_.icons =
        renderer.UploadTexture(icons.width(), icons.height(), 4, headless ? nullptr : icons.pixels().data(), true);
    const auto uploadFont = [&renderer, headless](FontWeight weight) {
      const Font& font = Font::Get(weight);
      if (!font.loaded()) return TextureHandle{};  // the fallback font draws nothing
      return renderer.UploadTexture(font.atlasWidth(), font.atlasHeight(), 1,
                                    headless ? nullptr : font.AtlasPixels().data(), true);
    };
    textures_.fontRegular = uploadFont(FontWeight::Regular);
    textures_.fontBold = uploadFont(FontWeight::Bold);
    renderer_ = &renderer;
  }
  lastSprites.clear();
  for (const Element& e : elements_) {
    const Graphic* g = e.graphic.get();
    // The graphic may have been destroyed since the layout; a mask with its graphic hidden stays
    // in the list for hits but is not drawn.
    if (!g || !e.drawn) continue;
    if (!e.clipped) {
      g->AppendSprites(e.draw, lastSprites);
      continue;
    }
    // Rows scrolled out of a mask cost nothing; the rest are cut at its edges.
    if (!Overlaps(e.clip, e.draw.screenRect) || e.clip.z <= 0.0f || e.clip.w <= 0.0f) continue;
    const std::size_t first = lastSprites.size();
    g->AppendSprites(e.draw, lastSprites);
    for (std::size_t i = first; i < lastSprites.size(); ++i) {
      SpriteQuad& q = lastSprites[i];
      // Only the sprites this element just added are touched. One with its own clip, such as a
      // partly filled image, keeps the overlap of both.
      q.clipRect = q.clip ? Intersect(q.clipRect, e.clip) : e.clip;
      q.clip = true;
    }
  }
  for (const SpriteQuad& q : lastSprites) renderer.DrawSprite(q);
}

}  // namespace engine
