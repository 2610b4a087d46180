// The single running copy on GTK: a GApplication whose id names the home
// folder. The first copy owns the name on the session bus; a later launch
// finds it there, sends it "activate" and ends.
#include "platform/single_instance.h"

#include <gio/gio.h>

#include <cstdio>

namespace vl {

struct SingleInstance::Impl {
  GApplication* app = nullptr;
  bool elsewhere = false;
  std::function<void()> activate;

  static void onActivate(GApplication*, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->activate) impl->activate();
  }
};

SingleInstance::SingleInstance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SingleInstance::~SingleInstance() {
  if (impl_->app) g_object_unref(impl_->app);
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const std::string& id) {
  auto impl = std::make_unique<Impl>();
  if (!g_application_id_is_valid(id.c_str())) {
    std::fprintf(stderr, "Velmora Language: %s is no application id; not checking for a running copy\n", id.c_str());
    return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(impl)));
  }
  impl->app = g_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(impl->app, "activate", G_CALLBACK(Impl::onActivate), impl.get());
  GError* error = nullptr;
  if (!g_application_register(impl->app, nullptr, &error)) {
    // Another copy holds the name but could not be reached, or the bus
    // refused: go on alone rather than not start at all.
    std::fprintf(stderr, "Velmora Language: could not check for a running copy (%s)\n",
                 error && error->message ? error->message : "unknown error");
    if (error) g_error_free(error);
  } else if (g_application_get_is_remote(impl->app)) {
    impl->elsewhere = true;
    g_application_activate(impl->app);  // the running copy brings its window forward
    // The request is sent without waiting for a reply: see it out before ending.
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
      g_dbus_connection_flush_sync(bus, nullptr, nullptr);
      g_object_unref(bus);
    }
  }
  return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(impl)));
}

bool SingleInstance::elsewhere() const { return impl_->elsewhere; }

void SingleInstance::onActivate(std::function<void()> f) { impl_->activate = std::move(f); }

}  // namespace vl
