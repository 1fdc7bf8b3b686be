#include "vellum/function/scalar/variable_return_bind_data.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

unique_ptr<FunctionData> VariableReturnBindData::Copy() const {
	return make_uniq<VariableReturnBindData>(stype);
}

bool VariableReturnBindData::Equals(const FunctionData &other) const {
	return stype == other.Cast<VariableReturnBindData>().stype;
}

void VariableReturnBindData::Serialize(Serializer &serializer, const optional_ptr<FunctionData> bind_data,
                                       const ScalarFunction &function) {
	auto &info = bind_data->Cast<VariableReturnBindData>();
	serializer.WriteProperty(100, "variable_return_type", info.stype);
}

unique_ptr<FunctionData> VariableReturnBindData::Deserialize(Deserializer &deserializer, ScalarFunction &function) {
	auto stype = deserializer.ReadProperty<LogicalType>(100, "variable_return_type");
	return make_uniq<VariableReturnBindData>(std::move(stype));
}

} // namespace vellum
