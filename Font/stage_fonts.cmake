# Copies one font file for each name the program loads into OUTPUT_DIR. The first candidate that
# exists wins: a file of that name dropped into this folder (the real font, where it may be
# shipped), then stand-ins from Debian font packages. A name without any candidate is skipped, as
# the program skips a missing font.
#
#   name                        stand-ins (Debian package)
#   Simplified_Chinese.ttf      WenQuanYi Micro Hei (fonts-wqy-microhei); also covers Traditional Chinese
#   Vorandel-Regular.otf        none
#   NotoSansThai-Regular.ttf    Noto Sans Thai (fonts-noto-core), Loma (fonts-tlwg-loma-ttf)
#   NotoSansCJKtc-Regular.otf   Noto Sans CJK (fonts-noto-cjk, large: not installed by default)
#   Golos-Text_DemiBold.ttf     Open Sans Semibold (fonts-open-sans), Noto Sans SemiBold (fonts-noto-core)
set(font_names
  Simplified_Chinese.ttf
  Vorandel-Regular.otf
  NotoSansThai-Regular.ttf
  NotoSansCJKtc-Regular.otf
  Golos-Text_DemiBold.ttf)
set(stand_ins_Simplified_Chinese.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc
  /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)
set(stand_ins_Vorandel-Regular.otf)
set(stand_ins_NotoSansThai-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf
  /usr/share/fonts/truetype/tlwg/Loma.ttf)
set(stand_ins_NotoSansCJKtc-Regular.otf
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)
set(stand_ins_Golos-Text_DemiBold.ttf
  /usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf
  /usr/share/fonts/truetype/noto/NotoSans-SemiBold.ttf)

file(MAKE_DIRECTORY ${OUTPUT_DIR})
foreach(name ${font_names})
  set(chosen "")
  foreach(candidate ${SOURCE_DIR}/${name} ${stand_ins_${name}})
    if(EXISTS ${candidate})
      set(chosen ${candidate})
      break()
    endif()
  endforeach()
  if(chosen)
    file(COPY_FILE ${chosen} ${OUTPUT_DIR}/${name} ONLY_IF_DIFFERENT)
  else()
    message(STATUS "Font ${name}: no file on this machine, skipped")
  endif()
endforeach()
