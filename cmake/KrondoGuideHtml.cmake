# Renders the user guide (Markdown) as one web page that a browser opens from the installed guide folder,
# with its pictures beside it.
# Usage: cmake -DCMARK=<cmark-gfm> -DIN=<guide.md> -DOUT=<guide.html> -P KrondoGuideHtml.cmake
# cmark-gfm renders the text and its tables; this script gives every heading the anchor its in-page links
# use, the anchor GitHub and the program's help window make from the heading's text: lower case, spaces as
# hyphens, punctuation left out.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMARK} --extension table --extension autolink --extension strikethrough --to html ${IN}
                OUTPUT_VARIABLE body RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmark-gfm could not render ${IN} (exit ${rc})")
endif()

# The punctuation a heading may hold besides ASCII's; each is left out of the anchor.
set(wide_punctuation "（" "）" "「" "」" "『" "』" "【" "】" "、" "。" "・" "：" "；" "？" "！" "＆" "／" "＋" "〜" "…" "｜" "→" "←")

function(heading_anchor text out)
  string(REGEX REPLACE "<[^>]*>" "" a "${text}")
  foreach(entity "&amp;" "&lt;" "&gt;" "&quot;")
    string(REPLACE "${entity}" "" a "${a}")
  endforeach()
  string(STRIP "${a}" a)
  string(TOLOWER "${a}" a)
  string(REGEX REPLACE "[]!\"#$%&'()*+,./:;<=>?@[\\^`{|}~]" "" a "${a}")
  foreach(p IN LISTS wide_punctuation)
    string(REPLACE "${p}" "" a "${a}")
  endforeach()
  string(REPLACE " " "-" a "${a}")
  set(${out} "${a}" PARENT_SCOPE)
endfunction()

# Each heading line "<hN>text</hN>" becomes "<hN id="anchor">text</hN>".
set(page "")
set(rest "${body}")
while(rest MATCHES "<h([1-6])>([^\n]*)</h[1-6]>")
  set(level "${CMAKE_MATCH_1}")
  set(text "${CMAKE_MATCH_2}")
  set(whole "${CMAKE_MATCH_0}")
  string(FIND "${rest}" "${whole}" at)
  string(SUBSTRING "${rest}" 0 ${at} before)
  string(LENGTH "${whole}" length)
  math(EXPR after "${at} + ${length}")
  string(SUBSTRING "${rest}" ${after} -1 rest)
  heading_anchor("${text}" anchor)
  string(APPEND page "${before}<h${level} id=\"${anchor}\">${text}</h${level}>")
endwhile()
string(APPEND page "${rest}")

string(REGEX MATCH "<h1 id=\"[^\"]*\">([^<]*)</h1>" title_line "${page}")
set(title "${CMAKE_MATCH_1}")
file(WRITE ${OUT} "<!DOCTYPE html>
<html lang=\"ja\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { max-width: 52em; margin: 1.5em auto; padding: 0 1em; line-height: 1.7; color: #222;
       font-family: \"Yu Gothic UI\", Meiryo, \"VL Gothic\", sans-serif; }
h1, h2 { border-bottom: 1px solid #ccd; padding-bottom: .2em; }
h2, h3 { margin-top: 1.8em; }
img { max-width: 100%; border: 1px solid #ccd; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbc; padding: .3em .6em; vertical-align: top; }
th { background: #eef1f6; }
code { background: #f2f2f4; padding: 0 .2em; }
</style>
</head>
<body>
${page}</body>
</html>
")
