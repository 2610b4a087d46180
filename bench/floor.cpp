// The engine's floor for the start-up bench: a bare GTK 3 + WebKitGTK 4.1
// window of the app's size and web view set-up that loads a one-line document
// through its own URI scheme, as the app does, and receives one script
// message from it. It writes "floor: message" to standard error when the
// message arrives, then idles until SIGTERM or SIGINT, so that its memory at
// rest can be read like the app's. Like the app's window, it leaves the web
// view undrawn until its page has spoken: WebKit's draw of a view whose web
// process is still starting can wait up to 0.5 s on that process.
//   velmora-floor <data folder>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kDocument =
    "<!DOCTYPE html><html><body><script>webkit.messageHandlers.floor.postMessage('ready')</script></body></html>";

void onSchemeRequest(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* stream = g_memory_input_stream_new_from_data(kDocument, -1, nullptr);
  webkit_uri_scheme_request_finish(request, stream, -1, "text/html; charset=utf-8");
  g_object_unref(stream);
}

bool viewDraws = false;

gboolean onViewDraw(GtkWidget*, cairo_t*, gpointer) { return viewDraws ? FALSE : TRUE; }

void onMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer view) {
  std::fprintf(stderr, "floor: message\n");
  std::fflush(stderr);
  if (!viewDraws) {
    viewDraws = true;
    gtk_widget_queue_draw(GTK_WIDGET(view));
  }
}

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) { return TRUE; }

gboolean onSignal(gpointer window) {
  gtk_window_close(GTK_WINDOW(window));
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "floor: no display\n");
    return 1;
  }
  const std::string dataDir = argc > 1 ? argv[1] : g_get_tmp_dir();
  const std::string cacheDir = dataDir + "/cache";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", dataDir.c_str(), "base-cache-directory", cacheDir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(context, "floor", onSchemeRequest, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "floor");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(content, "floor");

  WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "website-policies", policies, nullptr));
  g_object_unref(policies);
  g_object_unref(context);
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
  g_signal_connect(view, "draw", G_CALLBACK(onViewDraw), nullptr);
  g_signal_connect(content, "script-message-received::floor", G_CALLBACK(onMessage), view);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Velmora floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 860);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  gtk_widget_grab_focus(view);

  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "floor://bench/");
  g_unix_signal_add(SIGINT, onSignal, window);
  g_unix_signal_add(SIGTERM, onSignal, window);
  gtk_main();
  g_object_unref(content);
  return 0;
}
