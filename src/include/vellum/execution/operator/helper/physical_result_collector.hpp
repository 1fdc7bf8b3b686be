#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

class ClientContext;
class PreparedStatementData;

//! The sink at the root of every executed plan that gathers the query's result.
//!
//! Least form: choosing a collector raises NotImplementedException until the result
//! collectors exist.
class PhysicalResultCollector : public PhysicalOperator {
public:
	//! The collector over the prepared data's plan: streaming when `streams_result` is set,
	//! else materialising (in order when insertion order is preserved).
	static PhysicalResultCollector &GetResultCollector(ClientContext &context, PreparedStatementData &data) {
		throw NotImplementedException("Result collectors are not implemented yet");
	}
};

} // namespace vellum
