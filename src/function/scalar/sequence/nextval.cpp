#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/sequence_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry_retriever.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar/sequence_functions.hpp"
#include "vellum/main/statement_properties.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/transaction/vell_transaction.hpp"

namespace vellum {

namespace {

//! The bind data of nextval and currval: the sequence resolved at bind time, and its
//! description, kept only so that a plan holding the call can be written.
struct NextvalBindData : public FunctionData {
	explicit NextvalBindData(SequenceCatalogEntry &sequence) : sequence(sequence), create_info(sequence.GetInfo()) {}

	SequenceCatalogEntry &sequence;
	unique_ptr<CreateInfo> create_info;

	unique_ptr<FunctionData> Copy() const override { return make_uniq<NextvalBindData>(sequence); }
	//! The same sequence object, not merely the same name.
	bool Equals(const FunctionData &other) const override {
		return &sequence == &other.Cast<NextvalBindData>().sequence;
	}
};

//! One thread's evaluation state: the client's transaction in the sequence's database.
struct NextValLocalState : public FunctionLocalState {
	NextValLocalState(VellTransaction &transaction, SequenceCatalogEntry &sequence)
	    : transaction(transaction), sequence(sequence) {}

	VellTransaction &transaction;
	SequenceCatalogEntry &sequence;
};

struct NextSequenceValueOperator {
	static int64_t Operation(VellTransaction &transaction, SequenceCatalogEntry &sequence) {
		return sequence.NextValue(transaction);
	}
};

struct CurrentSequenceValueOperator {
	static int64_t Operation(VellTransaction &transaction, SequenceCatalogEntry &sequence) {
		return sequence.CurrentValue();
	}
};

SequenceCatalogEntry &BindSequence(Binder &binder, const std::string &name) {
	auto qualified = QualifiedName::Parse(name);
	Binder::BindSchemaOrCatalog(binder.context, qualified.catalog, qualified.schema);
	EntryLookupInfo lookup(CatalogType::SEQUENCE_ENTRY, qualified.name);
	auto entry =
	    binder.EntryRetriever().GetEntry(qualified.catalog, qualified.schema, lookup, OnEntryNotFound::THROW_EXCEPTION);
	return entry->Cast<SequenceCatalogEntry>();
}

unique_ptr<FunctionData> NextValBind(ScalarFunctionBindInput &input, ScalarFunction &bound_function,
                                     vector<unique_ptr<Expression>> &arguments) {
	auto &name_expression = *arguments[0];
	if (name_expression.HasParameter() || name_expression.return_type.id() == LogicalTypeId::UNKNOWN) {
		throw ParameterNotResolvedException();
	}
	if (!name_expression.IsFoldable()) {
		throw NotImplementedException(
		    "currval/nextval requires a constant sequence - non-constant sequences are no longer supported");
	}
	auto &binder = input.binder;
	auto name = ExpressionExecutor::EvaluateScalar(binder.context, name_expression);
	if (name.IsNull()) {
		return nullptr;
	}
	return make_uniq<NextvalBindData>(BindSequence(binder, name.ToString()));
}

unique_ptr<FunctionLocalState> NextValLocalFunction(ExpressionState &state, const BoundFunctionExpression &expr,
                                                    FunctionData *bind_data) {
	if (!bind_data) {
		return nullptr;
	}
	auto &info = bind_data->Cast<NextvalBindData>();
	auto &context = state.GetContext();
	// starts the database's transaction for the query when it has not started yet
	auto &transaction = VellTransaction::Get(context, info.sequence.ParentCatalog().GetAttached());
	return make_uniq<NextValLocalState>(transaction, info.sequence);
}

template <class OP>
void NextValFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	if (state.expr.GetExpressionClass() != ExpressionClass::BOUND_FUNCTION) {
		throw InternalException("nextval and currval run only as bound function calls");
	}
	auto &expr = state.expr.Cast<BoundFunctionExpression>();
	if (!expr.bind_data) {
		// the sequence name was NULL
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::SetNull(result, true);
		return;
	}
	auto local_state = ExecuteFunctionState::GetFunctionState(state);
	if (!local_state) {
		throw InternalException("nextval or currval runs without its local state");
	}
	auto &info = local_state->Cast<NextValLocalState>();
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto result_data = FlatVector::GetData<int64_t>(result);
	for (idx_t row = 0; row < args.RowCount(); row++) {
		result_data[row] = OP::Operation(info.transaction, info.sequence);
	}
}

void NextValModifiedDatabases(ClientContext &context, FunctionModifiedDatabasesInput &input) {
	if (!input.bind_data) {
		return;
	}
	auto &info = input.bind_data->Cast<NextvalBindData>();
	input.properties.RegisterDBModify(info.sequence.ParentCatalog(), context);
}

void Serialize(Serializer &serializer, const optional_ptr<FunctionData> bind_data, const ScalarFunction &function) {
	unique_ptr<CreateInfo> create_info;
	if (bind_data) {
		create_info = bind_data->Cast<NextvalBindData>().create_info->Copy();
	}
	serializer.WritePropertyWithDefault(100, "sequence_create_info", create_info);
}

unique_ptr<FunctionData> Deserialize(Deserializer &deserializer, ScalarFunction &function) {
	auto create_info = deserializer.ReadPropertyWithDefault<unique_ptr<CreateInfo>>(100, "sequence_create_info");
	if (!create_info) {
		return nullptr;
	}
	auto &context = deserializer.Get<ClientContext &>();
	auto catalog = create_info->catalog;
	auto schema = create_info->schema;
	Binder::BindSchemaOrCatalog(context, catalog, schema);
	auto &entry = Catalog::GetEntry(context, CatalogType::SEQUENCE_ENTRY, catalog, schema,
	                                create_info->Cast<CreateSequenceInfo>().name);
	if (entry.type != CatalogType::SEQUENCE_ENTRY) {
		throw CatalogException("%s is not an %s", create_info->Cast<CreateSequenceInfo>().name, "sequence");
	}
	return make_uniq<NextvalBindData>(entry.Cast<SequenceCatalogEntry>());
}

ScalarFunction SequenceFunction(const char *name, scalar_function_t kernel) {
	ScalarFunction function(name, {LogicalType::VARCHAR}, LogicalType::BIGINT, std::move(kernel), nullptr, NextValBind,
	                        nullptr, NextValLocalFunction);
	function.stability = FunctionStability::VOLATILE;
	function.errors = FunctionErrors::CAN_THROW_RUNTIME_ERROR;
	function.serialize = Serialize;
	function.deserialize = Deserialize;
	return function;
}

} // namespace

ScalarFunction NextvalFun::GetFunction() {
	auto function = SequenceFunction("nextval", NextValFunction<NextSequenceValueOperator>);
	function.get_modified_databases = NextValModifiedDatabases;
	return function;
}

ScalarFunction CurrvalFun::GetFunction() {
	return SequenceFunction("currval", NextValFunction<CurrentSequenceValueOperator>);
}

} // namespace vellum
