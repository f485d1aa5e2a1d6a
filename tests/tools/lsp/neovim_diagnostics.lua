-- Neovim as the language server's client: opens each source named in
-- ZEL_NVIM_SOURCES (separated by ":"), attaches zel-lsp (ZEL_LSP) to it,
-- waits for its diagnostics and writes them, with their related
-- information and the quick fixes the server offers for them, to the file
-- ZEL_NVIM_OUTPUT. Only what Neovim 0.7 has is used: vim.lsp.start came
-- with 0.8.
local server = os.getenv("ZEL_LSP")
local output = os.getenv("ZEL_NVIM_OUTPUT")
local sources = vim.split(os.getenv("ZEL_NVIM_SOURCES"), ":", { plain = true })
-- How long a compilation may take before the test gives up on it.
local wait_milliseconds = 20000

local lines = {}
local function say(text)
  table.insert(lines, text)
end

local severity_names = { [vim.diagnostic.severity.ERROR] = "error", [vim.diagnostic.severity.WARN] = "warning" }

local function position(range)
  return string.format("%d:%d", range.start.line + 1, range.start.character + 1)
end

local client = vim.lsp.start_client({
  name = "zel-lsp",
  cmd = { server },
  root_dir = vim.fn.fnamemodify(sources[1], ":p:h"),
})

-- The quick fixes for a diagnostic, asked for as an editor's code action
-- menu asks: with the diagnostic as the client keeps it, data included.
local function quick_fixes(buffer, diagnostic)
  local lsp_form = vim.lsp.diagnostic.get_line_diagnostics(buffer, diagnostic.lnum, {}, client)
  local params = {
    textDocument = { uri = vim.uri_from_bufnr(buffer) },
    range = { start = { line = diagnostic.lnum, character = diagnostic.col },
              ["end"] = { line = diagnostic.end_lnum, character = diagnostic.end_col } },
    context = { diagnostics = lsp_form },
  }
  local answers = vim.lsp.buf_request_sync(buffer, "textDocument/codeAction", params, wait_milliseconds) or {}
  for _, answer in pairs(answers) do
    for _, action in ipairs(answer.result or {}) do
      for _, edits in pairs(action.edit.changes) do
        for _, edit in ipairs(edits) do
          say(string.format("  %s %s: %s at %s", action.kind, action.title, edit.newText, position(edit.range)))
        end
      end
    end
  end
end

for _, source in ipairs(sources) do
  vim.cmd("edit " .. vim.fn.fnameescape(source))
  local buffer = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(buffer, client)
  local arrived = vim.wait(wait_milliseconds, function()
    return #vim.diagnostic.get(buffer) > 0
  end, 50)
  say(vim.fn.fnamemodify(source, ":t") .. (arrived and "" or ": no diagnostics came"))
  local diagnostics = vim.diagnostic.get(buffer)
  table.sort(diagnostics, function(a, b)
    return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col)
  end)
  for _, diagnostic in ipairs(diagnostics) do
    say(string.format("%d:%d-%d:%d %s: %s", diagnostic.lnum + 1, diagnostic.col + 1, diagnostic.end_lnum + 1,
      diagnostic.end_col + 1, severity_names[diagnostic.severity] or tostring(diagnostic.severity), diagnostic.message))
    local related = diagnostic.user_data and diagnostic.user_data.lsp and diagnostic.user_data.lsp.relatedInformation
    for _, information in ipairs(related or {}) do
      say(string.format("  related %s: %s", position(information.location.range), information.message))
    end
    quick_fixes(buffer, diagnostic)
  end
end

vim.lsp.stop_client(client)
vim.fn.writefile(lines, output)
vim.cmd("qall!")
