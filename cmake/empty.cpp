// A component without sources yet still builds as a library.
