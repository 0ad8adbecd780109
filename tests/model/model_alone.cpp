// Built from the whole model library and nothing of the engine: the link
// fails when a model object needs a symbol only pk_engine defines.
int main() { return 0; }
