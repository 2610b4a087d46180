// A test host for the window chrome: the real window, made frameless with the
// app's icons and the page's window operations bound exactly as in the
// program, around a test document.
//   chrome_host DOCUMENT.html ICON_DIR DATA_DIR
// Test functions: vlTestFacts() gives the window's state as JSON text,
// vlTestReport(text) prints a line on standard output. The document ends the
// run with vlWinClose; the exit status is then 0. Status 2 when the document
// did not finish within 30 seconds.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/fileio.h"
#include "platform/window_ops.h"
#include "test_host.h"

int main(int argc, char** argv) {
  using namespace vl;
  TestHost host("chrome_host", argc, argv, "DOCUMENT ICON_DIR DATA_DIR");
  if (!host) return 2;
  std::vector<std::string> pngs;
  for (const char* size : {"16", "32", "48", "64", "128", "256"})
    if (auto png = readFile(std::string(argv[2]) + "/icon-" + size + ".png")) pngs.push_back(*png);

  auto* window = host.open({.title = "chrome test", .width = 900, .height = 600, .dataDir = argv[3], .frameless = true});
  if (!window) return 2;
  setupWindowChrome(*window, std::vector<std::string_view>(pngs.begin(), pngs.end()));
  bindWindowOperations(*window);

  auto* gtkWindow = GTK_WINDOW(window->nativeHandle());
  window->bindTyped("vlTestFacts", [gtkWindow] {
    GList* icons = gtk_window_get_icon_list(gtkWindow);
    nlohmann::json sizes = nlohmann::json::array();
    for (GList* l = icons; l; l = l->next) sizes.push_back(gdk_pixbuf_get_width(GDK_PIXBUF(l->data)));
    g_list_free(icons);
    int x = 0, y = 0, w = 0, h = 0;
    gtk_window_get_position(gtkWindow, &x, &y);
    gtk_window_get_size(gtkWindow, &w, &h);
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(gtkWindow));
    GdkRectangle area{};
    gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk), &area);
    return nlohmann::json{{"decorated", static_cast<bool>(gtk_window_get_decorated(gtkWindow))},
                          {"iconSizes", sizes},
                          {"width", w},
                          {"height", h},
                          {"screenWidth", area.width},
                          {"screenHeight", area.height}}
        .dump();
  });
  window->bindTyped("vlTestReport", [](std::string line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return std::string("ok");
  });
  host.run("the document never finished");
  return 0;
}
