// Set while a saved game is being started. Weak: the main loop's own
// definition wins once it is merged.
__attribute__((weak)) int SaveGameLoading;
