// GTK 3 + WebKitGTK 4.1 implementation of the app window.
#include <glib-unix.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <webkit2/webkit2.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

#include "core/file_pack.h"
#include "platform/app_window.h"

namespace vl {

namespace {

// The embedded document's address. The scheme serves the document given to
// setHtml at exactly this address (so a reload shows it again) and answers
// every other request with "not found".
constexpr const char* kScheme = "velmora";
constexpr const char* kBaseUri = "velmora://app/";
constexpr const char* kMessageHandler = "vlBridge";

// Functions queued for the window thread. Shared with every page channel, so
// a background task that outlives the window only finds a closed queue.
struct DispatchQueue {
  std::mutex mutex;
  std::deque<std::function<void()>> items;
  bool scheduled = false;
  bool closed = false;
};

gboolean drainQueue(gpointer data) {
  auto* holder = static_cast<std::shared_ptr<DispatchQueue>*>(data);
  auto queue = *holder;
  for (;;) {
    std::function<void()> f;
    {
      std::lock_guard lock(queue->mutex);
      if (queue->closed || queue->items.empty()) {
        queue->scheduled = false;
        break;
      }
      f = std::move(queue->items.front());
      queue->items.pop_front();
    }
    f();
  }
  return G_SOURCE_REMOVE;
}

void pushQueue(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> f) {
  bool wake = false;
  {
    std::lock_guard lock(queue->mutex);
    if (queue->closed) return;
    queue->items.push_back(std::move(f));
    wake = !queue->scheduled;
    queue->scheduled = true;
  }
  // Always a new source on the main loop, never run in place: the caller may
  // itself be running on the window thread.
  if (wake) {
    g_idle_add_full(G_PRIORITY_DEFAULT, drainQueue, new std::shared_ptr<DispatchQueue>(queue),
                    [](gpointer p) { delete static_cast<std::shared_ptr<DispatchQueue>*>(p); });
  }
}

bool sameDocument(const char* uri) {
  if (!uri) return false;
  std::string u(uri);
  if (auto hash = u.find('#'); hash != std::string::npos) u.resize(hash);
  return u == kBaseUri;
}

// The path of a further file of the document ("assets/x.woff2" of
// velmora://app/assets/x.woff2), or null for any other address.
const char* filePath(const char* uri) {
  if (!uri || !g_str_has_prefix(uri, kBaseUri)) return nullptr;
  const char* path = uri + std::strlen(kBaseUri);
  if (*path == '\0' || std::strpbrk(path, "?#")) return nullptr;
  return path;
}

bool isWebAddress(const char* uri) {
  return uri && (g_str_has_prefix(uri, "http://") || g_str_has_prefix(uri, "https://"));
}

}  // namespace

struct AppWindow::Impl {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;
  Bridge bridge;
  std::shared_ptr<DispatchQueue> queue = std::make_shared<DispatchQueue>();
  bool autofocus = true;
  std::string html;           // the document given to setHtml
  GBytes* document = nullptr;  // the bytes the scheme serves (html, or embedded bytes)
  AppWindow::FileLookup files;  // the document's further files
  bool staticDocument = false;  // the document's bytes outlive the program's use of them
  AppWindow::ServedHook served = nullptr;
  bool traceCalls = g_getenv("VELMORA_TRACE_BRIDGE") != nullptr;  // names only, never arguments
  // Whether the web view draws yet. WebKit's draw of the view can wait up to
  // 0.5 s for the web process to bring a new frame: before the page's first
  // load commits, while that process still starts, and after it, until the
  // page has something to show. The page shows nothing before its start-up
  // calls (init record, font families, font files) are answered, by this
  // thread, which the wait holds up: start-up then stalls for the whole wait.
  // So the view is drawn once the page says its first view is painted (or
  // has failed to come), and the window's background shows until then, as
  // it does anyway. A page that never says so is drawn pageShownWaitMs after
  // its load committed.
  bool viewDraws = false;
  // When the learner last pressed a mouse button or Enter on the view, and
  // when the host last ran a script in the page (a bridge reply or a
  // background result), both by g_get_monotonic_time(). A link reaches the
  // browser only from a real click: one that came after the host's last
  // script, not a click made by a script the host's reply started.
  gint64 lastRealInput = 0;
  gint64 lastHostScript = 0;
  guint drawFallback = 0;
  guint pageShownWaitMs = 0;
  AppWindow::PageEndedHook pageEnded;  // what to do once the page's process has ended

  void letViewDraw() {
    if (drawFallback) g_source_remove(drawFallback);
    drawFallback = 0;
    if (viewDraws) return;
    viewDraws = true;
    gtk_widget_queue_draw(GTK_WIDGET(view));
  }

  static gboolean onViewDraw(GtkWidget*, cairo_t*, gpointer self) {
    return static_cast<Impl*>(self)->viewDraws ? FALSE : TRUE;  // TRUE: WebKit's draw is skipped
  }

  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    if (event != WEBKIT_LOAD_COMMITTED || impl->viewDraws || impl->drawFallback) return;
    impl->drawFallback = g_timeout_add(impl->pageShownWaitMs, onDrawFallback, impl);
  }

  static gboolean onDrawFallback(gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    impl->drawFallback = 0;
    impl->letViewDraw();
    return G_SOURCE_REMOVE;
  }

  static void onWindowGone(GtkWidget*, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->drawFallback) g_source_remove(impl->drawFallback);
    impl->drawFallback = 0;
    impl->viewDraws = true;  // nothing left to draw
  }

  void installShim() {
    webkit_user_content_manager_remove_all_scripts(content);
    std::string source = shimScript(kMessageHandler, bridge.names());
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  void onMessage(WebKitJavascriptResult* result) {
    // Only the embedded document may call the host.
    if (!sameDocument(webkit_web_view_get_uri(view))) return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) {
      std::fprintf(stderr, "bridge: ignored a message that is not text\n");
      return;
    }
    gchar* text = jsc_value_to_string(value);
    auto message = Bridge::parseMessage(text);
    g_free(text);
    if (!message) {
      std::fprintf(stderr, "bridge: ignored a malformed message\n");
      return;
    }
    if (traceCalls) std::fprintf(stderr, "bridge: %s\n", message->name.c_str());
    Reply reply = bridge.answer(*message);  // an unreadable call is rejected, never left pending
    std::string script = settleScript(message->doc, message->id, reply);
    pushQueue(queue, [this, script = std::move(script)] { evalScript(script); });
  }

  void evalScript(const std::string& script) {
    lastHostScript = g_get_monotonic_time();
    webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }

  static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    static_cast<Impl*>(self)->onMessage(result);
  }

  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
      return FALSE;  // responses: default handling
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && sameDocument(uri)) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    // The window shows the embedded document only. A web link the learner
    // clicked goes to the default browser instead; nothing else does: not a
    // frame's load, not a redirect, not a click a script made (even one
    // that WebKit counts as a user gesture because it ran within the host's
    // reply to a click).
    webkit_policy_decision_ignore(decision);
    const gint64 now = g_get_monotonic_time();
    const bool realClick = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
                           webkit_navigation_action_is_user_gesture(action) &&
                           !webkit_navigation_action_is_redirect(action) && impl->lastRealInput > impl->lastHostScript &&
                           now - impl->lastRealInput < G_USEC_PER_SEC;
    const bool open = isWebAddress(uri) && realClick;
    if (g_getenv("VELMORA_PAGE_CONSOLE") || (isWebAddress(uri) && !open))
      std::fprintf(stderr, "web view: refused navigation to %s%s\n", uri ? uri : "",
                   isWebAddress(uri) && !open ? " (not a click on a link)" : "");
    if (open) {
      GError* error = nullptr;
      if (!gtk_show_uri_on_window(GTK_WINDOW(impl->window), uri, GDK_CURRENT_TIME, &error)) {
        std::fprintf(stderr, "web view: no browser could be started for %s: %s\n", uri,
                     error && error->message ? error->message : "unknown error");
      }
      if (error) g_error_free(error);
    }
    return TRUE;
  }

  static gboolean onRealInput(GtkWidget*, GdkEvent* event, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    if (event->type == GDK_BUTTON_RELEASE) {
      impl->lastRealInput = g_get_monotonic_time();
    } else if (event->type == GDK_KEY_PRESS) {
      const guint key = reinterpret_cast<GdkEventKey*>(event)->keyval;
      if (key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter)
        impl->lastRealInput = g_get_monotonic_time();
    }
    return FALSE;  // the web view handles it as usual
  }

  static void onProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    impl->letViewDraw();
    const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                ? "crashed"
                      : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "out of memory"
                                                                            : "stopped";
    std::fprintf(stderr, "web view: the page's process ended (%s)\n", why);
    // Not from inside the signal: the hook may load the page or run a dialog.
    if (impl->pageEnded) pushQueue(impl->queue, [impl, reason = std::string(why)] { impl->pageEnded(reason); });
  }

  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
    static_cast<Impl*>(self)->letViewDraw();
    std::fprintf(stderr, "web view: loading %s failed: %s\n", uri ? uri : "(none)", error ? error->message : "");
    return FALSE;
  }

  static gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
    return TRUE;  // no browser context menu
  }

  static gboolean onFocusIn(GtkWidget*, GdkEvent*, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->autofocus && impl->view) gtk_widget_grab_focus(GTK_WIDGET(impl->view));
    return FALSE;
  }

  // A stream over bytes that outlive every request, read without a copy; the
  // served hook learns when the web view has let them go.
  static GInputStream* staticStream(std::string_view bytes, AppWindow::ServedHook hook) {
    GBytes* data;
    if (hook) {
      struct Served {
        AppWindow::ServedHook hook;
        std::string_view bytes;
      };
      data = g_bytes_new_with_free_func(bytes.data(), bytes.size(), [](gpointer p) {
        std::unique_ptr<Served> served(static_cast<Served*>(p));
        served->hook(served->bytes);
      }, new Served{hook, bytes});
    } else {
      data = g_bytes_new_static(bytes.data(), bytes.size());
    }
    GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
    g_bytes_unref(data);
    return stream;
  }

  static void onSchemeRequest(WebKitURISchemeRequest* request, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->document && sameDocument(webkit_uri_scheme_request_get_uri(request))) {
      gsize size = 0;
      const char* data = static_cast<const char*>(g_bytes_get_data(impl->document, &size));
      GInputStream* stream = impl->staticDocument ? staticStream({data, size}, impl->served)
                                                  : g_memory_input_stream_new_from_bytes(impl->document);
      webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(size), "text/html; charset=utf-8");
      g_object_unref(stream);
      return;
    }
    if (const char* path = filePath(webkit_uri_scheme_request_get_uri(request)); path && impl->files) {
      if (auto bytes = impl->files(path)) {
        GInputStream* stream = staticStream(*bytes, impl->served);
        webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(bytes->size()), mediaTypeOf(path));
        g_object_unref(stream);
        return;
      }
    }
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  }
};

std::unique_ptr<AppWindow> AppWindow::create(const WindowOptions& options, std::string& error) {
  // Window class and Wayland app id: both name the installed desktop entry,
  // so desktops show its icon and name for the window.
  g_set_prgname(kAppId);
  if (!gtk_init_check(nullptr, nullptr)) {
    error = "no display is available";
    return nullptr;
  }
  gdk_set_program_class(kAppId);  // after the init, which derives a capitalised one
  auto impl = std::make_unique<Impl>();
  impl->autofocus = options.autofocus;
  impl->pageShownWaitMs = static_cast<guint>(std::max(0, options.pageShownWaitMs));

  std::string cacheDir = options.dataDir.empty() ? std::string("cache") : options.dataDir + "/cache";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", options.dataDir.c_str(), "base-cache-directory", cacheDir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  if (!context) {
    error = "the web view engine could not be started";
    return nullptr;
  }
  // One document that never navigates: no memory cache sized for browsing
  // and no pages kept for going back.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(context, kScheme, Impl::onSchemeRequest, impl.get(), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);

  impl->content = webkit_user_content_manager_new();
  g_signal_connect(impl->content, (std::string("script-message-received::") + kMessageHandler).c_str(),
                   G_CALLBACK(Impl::onScriptMessage), impl.get());
  webkit_user_content_manager_register_script_message_handler(impl->content, kMessageHandler);

  // Speech audio arrives from the host after the click that asked for it, so
  // playback with sound must not depend on a user gesture.
  WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  GtkWidget* viewWidget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                                  impl->content, "website-policies", policies, nullptr));
  g_object_unref(policies);
  g_object_unref(context);
  if (!viewWidget) {
    error = "the web view could not be created";
    return nullptr;
  }
  impl->view = WEBKIT_WEB_VIEW(viewWidget);

  WebKitSettings* settings = webkit_web_view_get_settings(impl->view);
  webkit_settings_set_enable_developer_extras(settings, options.debug);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  if (g_getenv("VELMORA_PAGE_CONSOLE")) webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  if (!options.debug) g_signal_connect(impl->view, "context-menu", G_CALLBACK(Impl::onContextMenu), nullptr);
  g_signal_connect(impl->view, "web-process-terminated", G_CALLBACK(Impl::onProcessGone), impl.get());
  g_signal_connect(impl->view, "load-failed", G_CALLBACK(Impl::onLoadFailed), impl.get());
  g_signal_connect(impl->view, "load-changed", G_CALLBACK(Impl::onLoadChanged), impl.get());
  g_signal_connect(impl->view, "draw", G_CALLBACK(Impl::onViewDraw), impl.get());
  g_signal_connect(impl->view, "decide-policy", G_CALLBACK(Impl::onDecidePolicy), impl.get());
  g_signal_connect(impl->view, "button-release-event", G_CALLBACK(Impl::onRealInput), impl.get());
  g_signal_connect(impl->view, "key-press-event", G_CALLBACK(Impl::onRealInput), impl.get());

  impl->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(impl->window), options.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(impl->window), options.width, options.height);
  if (options.minWidth > 0 && options.minHeight > 0) {
    GdkGeometry hints{};
    hints.min_width = options.minWidth;
    hints.min_height = options.minHeight;
    gtk_window_set_geometry_hints(GTK_WINDOW(impl->window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  // Decide on decorations before the window is mapped: changing them later makes
  // some window managers re-frame the window and misplace it.
  gtk_window_set_decorated(GTK_WINDOW(impl->window), !options.frameless);
  // Centre on the primary screen.
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (monitor) {
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    gtk_window_move(GTK_WINDOW(impl->window), area.x + (area.width - options.width) / 2,
                    area.y + (area.height - options.height) / 2);
  }
  gtk_container_add(GTK_CONTAINER(impl->window), viewWidget);
  g_signal_connect(impl->window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(impl->window, "destroy", G_CALLBACK(Impl::onWindowGone), impl.get());
  g_signal_connect(impl->window, "focus-in-event", G_CALLBACK(Impl::onFocusIn), impl.get());
  gtk_widget_show_all(impl->window);
  gtk_window_present(GTK_WINDOW(impl->window));
  gtk_widget_grab_focus(viewWidget);
  impl->installShim();
  return std::unique_ptr<AppWindow>(new AppWindow(std::move(impl)));
}

AppWindow::AppWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AppWindow::~AppWindow() {
  {
    std::lock_guard lock(impl_->queue->mutex);
    impl_->queue->closed = true;
    impl_->queue->items.clear();
  }
  if (impl_->drawFallback) g_source_remove(impl_->drawFallback);
  if (impl_->content) g_object_unref(impl_->content);
  if (impl_->document) g_bytes_unref(impl_->document);
}

void AppWindow::pageShown() { impl_->letViewDraw(); }

void AppWindow::onPageProcessEnded(PageEndedHook hook) { impl_->pageEnded = std::move(hook); }

void AppWindow::reloadPage() { webkit_web_view_load_uri(impl_->view, kBaseUri); }

void AppWindow::showError(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  // Goes with the window should the window be closed under it (a signal).
  const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
  GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(impl_->window), flags, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE,
                                             "%s", title.c_str());
  g_object_ref_sink(dialog);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
}

void* AppWindow::nativeHandle() { return impl_->window; }

void AppWindow::bind(const std::string& name, Invoker invoker) {
  impl_->bridge.bind(name, std::move(invoker));
  impl_->installShim();
}

void AppWindow::setHtml(std::string html) {
  impl_->html = std::move(html);
  setStaticHtml(impl_->html);
  impl_->staticDocument = false;
}

void AppWindow::serveFiles(FileLookup lookup) { impl_->files = std::move(lookup); }

void AppWindow::onServed(ServedHook hook) { impl_->served = hook; }

void AppWindow::setStaticHtml(std::string_view html) {
  if (impl_->document) g_bytes_unref(impl_->document);
  impl_->document = g_bytes_new_static(html.data(), html.size());
  impl_->staticDocument = true;
  webkit_web_view_load_uri(impl_->view, kBaseUri);
}

namespace {
gboolean onSignal(gpointer window) {
  gtk_window_close(GTK_WINDOW(window));
  return G_SOURCE_CONTINUE;
}
}  // namespace

void AppWindow::run() {
  // SIGINT and SIGTERM close the window the normal way.
  guint sigint = g_unix_signal_add(SIGINT, onSignal, impl_->window);
  guint sigterm = g_unix_signal_add(SIGTERM, onSignal, impl_->window);
  gtk_main();
  g_source_remove(sigint);
  g_source_remove(sigterm);
  std::lock_guard lock(impl_->queue->mutex);
  impl_->queue->closed = true;  // background results are never delivered after the window is gone
  impl_->queue->items.clear();
}

void AppWindow::dispatch(std::function<void()> f) { pushQueue(impl_->queue, std::move(f)); }

void AppWindow::eval(const std::string& script) { impl_->evalScript(script); }

void AppWindow::postClose() {
  auto queue = impl_->queue;
  GtkWidget* window = impl_->window;
  pushQueue(queue, [window] { gtk_window_close(GTK_WINDOW(window)); });
}

void AppWindow::present() {
  GtkWindow* window = GTK_WINDOW(impl_->window);
  gtk_window_deiconify(window);
  // A fresh time stamp from the X server: a window manager preventing focus
  // stealing honours a request made "now", not one with no time at all.
  guint32 time = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
  GdkWindow* own = gtk_widget_get_window(impl_->window);
  if (own && GDK_IS_X11_WINDOW(own)) time = gdk_x11_get_server_time(own);
#endif
  gtk_window_present_with_time(window, time);
}

PageChannel AppWindow::channel() {
  auto queue = impl_->queue;
  Impl* impl = impl_.get();
  return PageChannel{[queue](std::function<void()> f) { pushQueue(queue, std::move(f)); },
                     [impl](const std::string& script) { impl->evalScript(script); }};
}

void showFatalError(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  if (!gdk_display_get_default() && !gtk_init_check(nullptr, nullptr)) return;
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

const char* engineDownloadUrl() { return "https://packages.debian.org/bookworm/libwebkit2gtk-4.1-0"; }

std::string startupFailureText() {
  return std::string("Failed to create the app window.\n\n") +
         "WebKitGTK 4.1 and a graphical desktop session are required.\n" +
         "On Debian and Ubuntu, WebKitGTK 4.1 is the package libwebkit2gtk-4.1-0; install it with:\n" +
         "  sudo apt install libwebkit2gtk-4.1-0\n" + "Package page: " + engineDownloadUrl();
}

const char* platformName() { return "linux"; }

namespace {
// Lists fonts by exact family name: no substitution, no sorting.
bool fontFamilyInstalled(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
  const bool found = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(fields);
  FcPatternDestroy(pattern);
  return found;
}
}  // namespace

bool captionIconFontInstalled() {
  return fontFamilyInstalled("Segoe Fluent Icons") || fontFamilyInstalled("Segoe MDL2 Assets");
}

std::vector<std::string> installedFontFamilies(const std::vector<std::string>& families) {
  std::vector<std::string> installed;
  for (size_t i = 0; i < families.size() && i < kFontFamiliesAsked; ++i) {
    const std::string& family = families[i];
    // A name with a control character or a nul is no family name.
    const bool plain = !family.empty() && family.size() <= kFontFamilyNameMax &&
                       std::none_of(family.begin(), family.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (plain && fontFamilyInstalled(family)) installed.push_back(family);
  }
  return installed;
}

}  // namespace vl
