// A class-level extension for the loading tests. The library is copied under several file
// names; the file name decides which entry point the loader looks for, so one library serves
// a working extension, a failing one and one without an entry point.

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/scalar_function.hpp"
#include "vellum/main/extension/extension_loader.hpp"

#include <stdexcept>

namespace {

void SampleAnswer(vellum::DataChunk &args, vellum::ExpressionState &state, vellum::Vector &result) {
	result.Reference(vellum::Value::INTEGER(42));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void sample_ext_vellum_cpp_init(vellum::ExtensionLoader &loader) {
	loader.SetDescription("Answers one question");
	loader.RegisterFunction(vellum::ScalarFunction("sample_answer", {}, vellum::LogicalType::INTEGER, SampleAnswer));
}

__attribute__((visibility("default"))) void sample_throw_vellum_cpp_init(vellum::ExtensionLoader &loader) {
	throw std::runtime_error("the sample refuses to load");
}
}
