// Subsystem 1: the app runtime. Its classes live beside this file.
namespace lm {}
