// Every run parses XML, whose reader grows large buffers; with the default
// quarantine each one lands on fresh pages, which halves the speed.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16";
}
