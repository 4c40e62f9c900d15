// A plugin that registers nothing: the suite copies it beside a folder of
// message catalogs and loads it with VEKLoadPlugin, to see where the
// platform looks for a plugin's catalogs.
extern "C" __attribute__((visibility("default"))) int VEKCatalogPluginMark() { return 1; }
