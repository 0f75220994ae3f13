def art_doc(cat_anims, emo_anims):
    return "# placeholder\n"
