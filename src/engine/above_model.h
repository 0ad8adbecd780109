#pragma once
// Every engine header includes this first. The model library is compiled
// with PK_MODEL_LIBRARY, so an include of the engine from the model fails to
// build however its path is spelt (from the include root, relative or
// absolute).
#ifdef PK_MODEL_LIBRARY
#error "pk_model includes an engine header: the model library builds below the engine"
#endif
