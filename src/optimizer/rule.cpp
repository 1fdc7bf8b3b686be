#include "vellum/optimizer/rule.hpp"

#include "vellum/optimizer/expression_rewriter.hpp"

namespace vellum {

ClientContext &Rule::GetContext() const {
	return rewriter.context;
}

} // namespace vellum
