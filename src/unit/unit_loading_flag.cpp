// Set while a saved game is being started.
int SaveGameLoading;
