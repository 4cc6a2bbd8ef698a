#include "pdf_operations.hpp"

#include "pdf_compose.hpp"
#include "pdf_service.hpp"

namespace pelverin {

using nlohmann::json;

namespace {

PdfService& service(HostState& s) {
  if (!s.pdf) throw Refusal("This host cannot make PDFs");
  return *s.pdf;
}

// The page then hands over each page image's bytes with the token (see the GTK backend's image upload).
json begin(const json&, HostState& s) { return {{"token", service(s).begin()}}; }

// The optional title the page gives: the name the file is offered under.
std::string titleOf(const json& args) {
  return args.is_object() && args.contains("title") && args["title"].is_string() ? args["title"].get<std::string>()
                                                                                 : "";
}

json save(const json& args, HostState& s) {
  std::string path = scopedPath(args, "hostPdfSave", s);
  return {{"pages", service(s).save(path, titleOf(args))}};
}

json print(const json& args, HostState& s) { return service(s).print(titleOf(args)); }

json progress(const json&, HostState& s) {
  PdfProgress p = service(s).progress();
  return {{"stage", p.stage}, {"done", p.done}, {"total", p.total}};
}

json cancel(const json&, HostState& s) {
  service(s).cancel();
  return nullptr;
}

}  // namespace

const std::map<std::string, Operation>& pdfOperations() {
  static const std::map<std::string, Operation> table = {
      {"hostPdfBegin", begin},       {"hostPdfSave", save},     {"hostPdfPrint", print},
      {"hostPdfProgress", progress}, {"hostPdfCancel", cancel},
  };
  return table;
}

}  // namespace pelverin
