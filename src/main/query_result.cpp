#include "vellum/main/query_result.hpp"

namespace vellum {

QueryResult::~QueryResult() = default;

} // namespace vellum
