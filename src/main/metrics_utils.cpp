#include "vellum/main/metrics_utils.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

MetricsType MetricsUtils::GetOptimizerMetricByType(OptimizerType type) {
	auto value = static_cast<uint32_t>(type);
	// the optimizer metrics follow each other in the order of the passes they time
	constexpr uint32_t FIRST_PASS = static_cast<uint32_t>(OptimizerType::EXPRESSION_REWRITER);
	constexpr uint32_t LAST_PASS = static_cast<uint32_t>(OptimizerType::CTE_INLINING);
	static_assert(static_cast<uint32_t>(MetricsType::OPTIMIZER_CTE_INLINING) -
	                      static_cast<uint32_t>(MetricsType::OPTIMIZER_EXPRESSION_REWRITER) ==
	                  LAST_PASS - FIRST_PASS,
	              "one optimizer metric per pass");
	if (value < FIRST_PASS || value > LAST_PASS) {
		throw InternalException("OptimizerType %s cannot be converted to a MetricsType",
		                        EnumUtil::ToChars<OptimizerType>(type));
	}
	return static_cast<MetricsType>(static_cast<uint32_t>(MetricsType::OPTIMIZER_EXPRESSION_REWRITER) + value -
	                                FIRST_PASS);
}

} // namespace vellum
