#pragma once

#include "vellum/common/types/value.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/main/setting_info.hpp"

#include <string>

namespace vellum {

struct DBConfig;
struct ExtensionOption;

//! SET [scope] name = constant: finds the option, resolves the scope, casts the value and hands
//! it to the option's setter or to the generic value maps. Produces no rows.
class PhysicalSet : public PhysicalOperator {
public:
	static constexpr const PhysicalOperatorType TYPE = PhysicalOperatorType::SET;

	PhysicalSet(PhysicalPlan &physical_plan, std::string name, Value value, SetScope scope,
	            idx_t estimated_cardinality);

	std::string name;
	Value value;
	SetScope scope;

public:
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }

	//! GLOBAL stores in the database's map, every other scope in the connection's.
	static void SetGenericVariable(ClientContext &context, const std::string &name, SetScope scope, Value value);
	static void SetExtensionVariable(ClientContext &context, ExtensionOption &option, const std::string &name,
	                                 SetScope scope, const Value &value);
	//! The extension option of the name; CatalogException "unrecognized configuration parameter"
	//! (with the closest names) when nothing provides it.
	static ExtensionOption &GetExtensionOption(ClientContext &context, const std::string &name);
};

//! RESET [scope] name, and RESET VARIABLE name. Produces no rows.
class PhysicalReset : public PhysicalOperator {
public:
	static constexpr const PhysicalOperatorType TYPE = PhysicalOperatorType::RESET;

	PhysicalReset(PhysicalPlan &physical_plan, std::string name, SetScope scope, idx_t estimated_cardinality);

	std::string name;
	SetScope scope;

public:
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }

private:
	void ResetExtensionVariable(ClientContext &context, DBConfig &config, ExtensionOption &option) const;
};

//! SET VARIABLE name = (query): a sink that stores the one value its child produces.
class PhysicalSetVariable : public PhysicalOperator {
public:
	static constexpr const PhysicalOperatorType TYPE = PhysicalOperatorType::SET_VARIABLE;

	PhysicalSetVariable(PhysicalPlan &physical_plan, std::string name, idx_t estimated_cardinality);

	std::string name;

public:
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }

	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	//! InvalidInputException unless the child yields exactly one row.
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	bool IsSink() const override { return true; }
	bool ParallelSink() const override { return false; }
};

} // namespace vellum
