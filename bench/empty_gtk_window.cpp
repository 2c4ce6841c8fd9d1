// An empty GTK 4 window of the board's size, titled "Empty GTK window": the floor the
// board's idle wakeups and peak memory are compared with.

#include <gtk/gtk.h>

namespace {

void activate(GtkApplication* app, void*) {
    GtkWidget* window = gtk_application_window_new(app);
    gtk_window_set_title(GTK_WINDOW(window), "Empty GTK window");
    gtk_window_set_default_size(GTK_WINDOW(window), 396, 202);
    gtk_window_present(GTK_WINDOW(window));
}

} // namespace

int main(int argc, char** argv) {
    GtkApplication* app =
        gtk_application_new("app.tavlin.EmptyWindow", G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(app, "activate", G_CALLBACK(activate), nullptr);
    const int status = g_application_run(G_APPLICATION(app), argc, argv);
    g_object_unref(app);
    return status;
}
