#include "vellum/planner/binder.hpp"

namespace vellum {

Binder::Binder(ClientContext &context) : context(context) {}

shared_ptr<Binder> Binder::CreateBinder(ClientContext &context) {
	return shared_ptr<Binder>(new Binder(context));
}

} // namespace vellum
