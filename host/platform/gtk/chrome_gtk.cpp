// Frameless window chrome on GTK 3: an undecorated window that still resizes
// at its edges, moves when the page asks, and minimizes and maximizes through
// the window manager like any other window.
//
// Resizing: thin input-only windows along the four edges, stacked above the
// web view, with the matching resize cursors; a press there hands the resize
// to the window manager. They cover only a few pixels, so the page keeps every
// press away from the edges, and they are hidden while the window is
// maximized or full screen.
//
// Moving: the page asks (vlWinDrag) while its mouse button is still down on
// the drag strip or the top bar; the press itself was seen by the web view
// first, so its button, screen position and time are recorded here and given
// to the window manager's move.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <array>
#include <cstdio>

#include "platform/app_window.h"

namespace vl {

namespace {

constexpr int kBand = 6;           // depth of a resize band, in pixels
constexpr int kCorner = 2 * kBand; // corner zones reach twice as far along each edge
constexpr const char* kChromeKey = "vl-chrome";

struct Band {
  GdkWindowEdge edge;
  const char* cursor;
  GdkWindow* window = nullptr;
};

struct Chrome {
  GtkWindow* window = nullptr;
  GtkWidget* view = nullptr;
  // Top row, bottom row, left column, right column: each corner has a piece
  // in its row and one in its column.
  std::array<Band, 12> bands{{
      {GDK_WINDOW_EDGE_NORTH_WEST, "nw-resize"}, {GDK_WINDOW_EDGE_NORTH, "n-resize"},
      {GDK_WINDOW_EDGE_NORTH_EAST, "ne-resize"}, {GDK_WINDOW_EDGE_SOUTH_WEST, "sw-resize"},
      {GDK_WINDOW_EDGE_SOUTH, "s-resize"},       {GDK_WINDOW_EDGE_SOUTH_EAST, "se-resize"},
      {GDK_WINDOW_EDGE_NORTH_WEST, "nw-resize"}, {GDK_WINDOW_EDGE_WEST, "w-resize"},
      {GDK_WINDOW_EDGE_SOUTH_WEST, "sw-resize"}, {GDK_WINDOW_EDGE_NORTH_EAST, "ne-resize"},
      {GDK_WINDOW_EDGE_EAST, "e-resize"},        {GDK_WINDOW_EDGE_SOUTH_EAST, "se-resize"},
  }};
  bool bandsMade = false;
  GdkWindowState state = GdkWindowState(0);  // as last reported by the window manager
  bool wantMaximized = false;                 // as last asked for or reported
  struct Press {
    guint button = 0;
    double xRoot = 0, yRoot = 0;
    guint32 time = 0;
    bool held = false;
  } press;
};

bool isMaximizedState(GdkWindowState s) { return (s & GDK_WINDOW_STATE_MAXIMIZED) != 0; }
bool hidesBands(GdkWindowState s) {
  return (s & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) != 0;
}

GtkWidget* findWebView(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* l = children; l && !found; l = l->next) found = findWebView(GTK_WIDGET(l->data));
  g_list_free(children);
  return found;
}

void layoutBands(Chrome* c) {
  if (!c->bandsMade) return;
  int w = gtk_widget_get_allocated_width(GTK_WIDGET(c->window));
  int h = gtk_widget_get_allocated_height(GTK_WIDGET(c->window));
  if (w < 2 * kCorner || h < 2 * kCorner) return;
  const int b = kBand, k = kCorner;
  const GdkRectangle rects[12] = {
      {0, 0, k, b},         {k, 0, w - 2 * k, b},     {w - k, 0, k, b},          // top
      {0, h - b, k, b},     {k, h - b, w - 2 * k, b}, {w - k, h - b, k, b},      // bottom
      {0, b, b, k - b},     {0, k, b, h - 2 * k},     {0, h - k, b, k - b},      // left
      {w - b, b, b, k - b}, {w - b, k, b, h - 2 * k}, {w - b, h - k, b, k - b},  // right
  };
  bool hide = hidesBands(c->state);
  for (size_t i = 0; i < c->bands.size(); ++i) {
    GdkWindow* band = c->bands[i].window;
    gdk_window_move_resize(band, rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    if (hide) {
      gdk_window_hide(band);
    } else {
      gdk_window_show(band);
      gdk_window_raise(band);  // above the web view's own window
    }
  }
}

void makeBands(Chrome* c) {
  GdkWindow* parent = gtk_widget_get_window(GTK_WIDGET(c->window));
  if (!parent || c->bandsMade) return;
  GdkDisplay* display = gdk_window_get_display(parent);
  for (auto& band : c->bands) {
    GdkWindowAttr attr{};
    attr.wclass = GDK_INPUT_ONLY;
    attr.window_type = GDK_WINDOW_CHILD;
    attr.x = 0;
    attr.y = 0;
    attr.width = 1;
    attr.height = 1;
    attr.event_mask = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK;
    attr.cursor = gdk_cursor_new_from_name(display, band.cursor);
    band.window = gdk_window_new(parent, &attr, GDK_WA_X | GDK_WA_Y | (attr.cursor ? GDK_WA_CURSOR : 0));
    if (attr.cursor) g_object_unref(attr.cursor);
    // Events on the band go to the toplevel widget's handlers.
    gdk_window_set_user_data(band.window, c->window);
  }
  c->bandsMade = true;
  layoutBands(c);
}

gboolean onBandPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* c = static_cast<Chrome*>(data);
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  for (const auto& band : c->bands) {
    if (band.window && event->window == band.window) {
      if (hidesBands(c->state)) return TRUE;
      gtk_window_begin_resize_drag(c->window, band.edge, static_cast<gint>(event->button),
                                   static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
      return TRUE;
    }
  }
  return FALSE;
}

// The web view's presses and releases, seen before the view handles them.
gboolean onViewPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* c = static_cast<Chrome*>(data);
  if (event->type == GDK_BUTTON_PRESS) {
    c->press = {event->button, event->x_root, event->y_root, event->time, true};
  }
  return FALSE;
}

gboolean onViewRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* c = static_cast<Chrome*>(data);
  if (event->button == c->press.button) c->press.held = false;
  return FALSE;
}

gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* c = static_cast<Chrome*>(data);
  c->state = event->new_window_state;
  if (event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) c->wantMaximized = isMaximizedState(c->state);
  layoutBands(c);
  return FALSE;
}

void onSizeAllocate(GtkWidget*, GdkRectangle*, gpointer data) { layoutBands(static_cast<Chrome*>(data)); }

void onRealize(GtkWidget*, gpointer data) { makeBands(static_cast<Chrome*>(data)); }

void onUnrealize(GtkWidget*, gpointer data) {
  auto* c = static_cast<Chrome*>(data);
  for (auto& band : c->bands) {
    if (band.window) {
      gdk_window_set_user_data(band.window, nullptr);
      gdk_window_destroy(band.window);
      band.window = nullptr;
    }
  }
  c->bandsMade = false;
}

// The window's chrome record, made (and its signals connected) on first use.
Chrome* chromeOf(void* native) {
  auto* window = GTK_WINDOW(native);
  if (auto* c = static_cast<Chrome*>(g_object_get_data(G_OBJECT(window), kChromeKey))) return c;
  auto* c = new Chrome;
  c->window = window;
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window))) c->state = gdk_window_get_state(gdk);
  c->wantMaximized = isMaximizedState(c->state);
  g_object_set_data_full(G_OBJECT(window), kChromeKey, c, [](gpointer p) { delete static_cast<Chrome*>(p); });
  g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), c);
  c->view = findWebView(GTK_WIDGET(window));
  if (c->view) {
    g_signal_connect(c->view, "button-press-event", G_CALLBACK(onViewPress), c);
    g_signal_connect(c->view, "button-release-event", G_CALLBACK(onViewRelease), c);
  }
  return c;
}

}  // namespace

void AppWindow::makeFrameless() {
  Chrome* c = chromeOf(nativeHandle());
  gtk_window_set_decorated(c->window, FALSE);
  gtk_window_set_resizable(c->window, TRUE);
  gtk_widget_add_events(GTK_WIDGET(c->window), GDK_BUTTON_PRESS_MASK);
  g_signal_connect(c->window, "button-press-event", G_CALLBACK(onBandPress), c);
  g_signal_connect(c->window, "size-allocate", G_CALLBACK(onSizeAllocate), c);
  g_signal_connect(c->window, "realize", G_CALLBACK(onRealize), c);
  g_signal_connect(c->window, "unrealize", G_CALLBACK(onUnrealize), c);
  if (gtk_widget_get_realized(GTK_WIDGET(c->window))) makeBands(c);
}

void AppWindow::setIcons(const std::vector<std::string_view>& pngImages) {
  GList* icons = nullptr;
  for (auto png : pngImages) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (!loader) continue;
    bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
    ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf) icons = g_list_append(icons, g_object_ref(pixbuf));
    g_object_unref(loader);
  }
  if (!icons) return;  // the window keeps the default icon
  gtk_window_set_icon_list(GTK_WINDOW(nativeHandle()), icons);
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
}

void AppWindow::minimize() { gtk_window_iconify(GTK_WINDOW(nativeHandle())); }

bool AppWindow::toggleMaximize() {
  Chrome* c = chromeOf(nativeHandle());
  if (c->wantMaximized) {
    c->wantMaximized = false;
    gtk_window_unmaximize(c->window);
    return false;
  }
  c->wantMaximized = true;
  gtk_window_maximize(c->window);
  return true;
}

bool AppWindow::isMaximized() { return isMaximizedState(chromeOf(nativeHandle())->state); }

void AppWindow::beginDrag() {
  Chrome* c = chromeOf(nativeHandle());
  // Only while the press that led the page here is still down: a move started
  // after the release would follow the pointer until the next click.
  if (!c->press.held) return;
  c->press.held = false;
  gtk_window_begin_move_drag(c->window, static_cast<gint>(c->press.button), static_cast<gint>(c->press.xRoot),
                             static_cast<gint>(c->press.yRoot), c->press.time);
}

bool AppWindow::openUri(const std::string& uri, std::string& message) {
  GError* error = nullptr;
  if (gtk_show_uri_on_window(GTK_WINDOW(nativeHandle()), uri.c_str(), GDK_CURRENT_TIME, &error)) return true;
  message = error && error->message ? error->message : "the address could not be opened";
  if (error) g_error_free(error);
  return false;
}

}  // namespace vl
